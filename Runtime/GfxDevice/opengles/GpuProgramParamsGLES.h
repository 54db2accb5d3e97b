#pragma once
// What a linked GLSL program declares, read from the driver into the
// parameter table: scalar, vector and matrix uniforms (global or in uniform
// blocks), samplers with the texture unit each is given (units follow the
// order the driver lists them), images, uniform blocks as constant buffers
// bound at their own index, atomic counter buffers, and storage blocks with
// the counter named "<block>_counter". Array uniforms become one entry per
// element named "<base><i>" (at most 99), plus a whole-array entry without
// columns for vectors. The shader translator's fixed-function names map to
// the engine's names.
//
// Threads: the thread that owns the GL context; the program must be current.

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"

void FillParamsBaseGLES(GLuint program, GpuProgramParameters& params, PropertyNamesSet* names);

// The engine name of a translator name, the name after a "hlslcc_zcmp"
// prefix, or null.
const char* GetGLSLPropertyNameRemapGLES(const char* name);

// One parameter, or one per element of an array (arraySize above 1); the name
// buffer holds the name as reported, baseLength the length of its base.
void AddSizedVectorParamGLES(GpuProgramParameters& params, ShaderParamType type, GLuint program, int columns, int location, int arraySize,
                             int blockIndex, const char* propertyName, char* nameBuffer, int baseLength, PropertyNamesSet* names);
void AddSizedMatrixParamGLES(GpuProgramParameters& params, GLuint program, int rows, int columns, int location, int arraySize,
                             int blockIndex, const char* propertyName, char* nameBuffer, int baseLength, PropertyNamesSet* names);
