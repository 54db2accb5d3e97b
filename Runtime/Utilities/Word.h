#pragma once
// Small text helpers on C strings and standard strings: formatting, tests and
// comparisons, number parsing and printing, hexadecimal text, trimming and
// splitting, version-number packing. All are pure functions (any thread);
// none of them fails: malformed input gives the results documented here.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Runtime/Containers/stl_allocator.h"

// A string of the temporary kind: short-lived text under "TempAlloc".
typedef std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemTempAlloc> > TempString;

// printf-style formatting. Results are cut to kMaxFormattedLength characters.
enum { kMaxFormattedLength = 10239 };
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string VFormat(const char* format, va_list args);
TempString FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
// vsnprintf into the caller's buffer; returns what vsnprintf returns.
int VFormatBuffer(char* buffer, size_t size, const char* format, va_list args);

std::string IntToString(int value);
// Leading white space, a sign and decimal digits, saturated at the int range; 0 for null or no digits.
int StringToInt(const char* text);
// Sign, digits, optional '.' and fraction digits; no exponent, no whitespace.
// outCount (optional) receives the characters consumed, sign and '.' included.
float SimpleStringToFloat(const char* text, int* outCount = nullptr);

// Two lowercase digits per byte, high nibble first; the buffer form writes
// exactly 2 * count characters and no terminator.
void BytesToHexString(const void* bytes, size_t count, char* outBuffer);
std::string BytesToHexString(const void* bytes, size_t count);
// Reads 2 * byteCount characters; they are not validated ('0'-'9', 'A'-'F' and
// 'a'-'f' give their values, anything else an unspecified nibble).
void HexStringToBytes(const char* text, size_t byteCount, void* outBytes);

// Packs a version text such as "5.3.2p4" into nibbles: major tens and units,
// minor, patch, release type code, build hundreds, tens and units
// ("5.3.2p4" gives 0x0532A004, "4.6" gives 0x04608000). Empty text gives 0.
uint32_t GetNumericVersion(const char* text);

// Case-sensitive.
bool BeginsWith(std::string_view text, std::string_view prefix);
// Case-sensitive; false when the suffix is longer than the text.
bool EndsWith(const char* text, size_t textLength, const char* suffix, size_t suffixLength);
bool EndsWithCaseInsensitive(const char* text, size_t textLength, const char* suffix, size_t suffixLength);

// The difference of the first differing bytes (as unsigned), 0 when equal.
int StrCmp(const char* a, const char* b);
// As StrCmp after folding only 'A'-'Z' to lower case.
int StrICmp(const char* a, const char* b);
// A copy in which only 'A'-'Z' become 'a'-'z'; UTF-8 sequences stay as they are.
std::string ToLower(std::string_view text);

std::string Append(const char* a, const char* b);
std::string Append(const std::string& a, const char* b);
// a, then the separator only when both a and b are non-empty, then b.
TempString ConcatWithSeparator(const TempString& a, const TempString& separator, const TempString& b);

// Removes leading and trailing characters that occur in the set.
std::string Trim(std::string_view text, std::string_view characters);
// Appends the non-empty pieces between separators. maxParts > 0 limits the
// pieces added: the last one is the remaining text. 0 or negative: no limit.
void Split(std::string_view text, char separator, std::vector<std::string>& outParts, int maxParts = 0);

// Releases a "TempAlloc" block when the scope ends (nothing for null).
class FreeTempMemory
{
public:
    explicit FreeTempMemory(void* block) : m_Block(block) {}
    ~FreeTempMemory();
    FreeTempMemory(const FreeTempMemory&) = delete;
    FreeTempMemory& operator=(const FreeTempMemory&) = delete;
private:
    void* m_Block;
};
