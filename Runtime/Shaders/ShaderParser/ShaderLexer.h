#pragma once
// The shader text scanner and grammar, generated at build time. They keep
// their state in globals and serve one parse at a time; PreParseShader
// drives them. Token kinds and yylval come from the generated grammar
// header ("ShaderGrammar.hpp").

#include <cstddef>

// Copies the text (up to its first NUL) as the scanner input; line 1, the
// main condition.
void SetupLexer(const char* text, size_t length);
// The next token's kind (0 at the end of input, and for good once a
// directive or an unclosed comment ended the scan); its value is in yylval.
// String values are copies in g_ParserAllocator.
int yylex();
// Frees the input copy and the scanner state.
void TearDownLexer();

// Parses the tokens into g_ParserCurrentShader: 0 done, 1 syntax error,
// 2 parse stack beyond 10000 entries.
int yyparse();
// Adds "Parse error: <message>" as an error at the current line.
void yyerror(const char* message);

extern int yylineno;  // the current line, every message's line
