#include "Runtime/GfxDevice/opengles/TranslatedStatesGLES.h"

#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/TranslateGLES.h"

namespace
{
    bool IsMinMax(int op) { return op == 3 || op == 4; }
    bool IsAdvanced(int op) { return op >= 21 && op <= 35; }
}

DeviceBlendStateGLES::DeviceBlendStateGLES(const GfxBlendState& state) : sourceState(state)
{
    const TranslateGLES& translate = gGL->translate;
    srcBlend = (uint16_t)translate.BlendFactor(state.srcBlend);
    dstBlend = (uint16_t)translate.BlendFactor(state.dstBlend);
    srcBlendAlpha = (uint16_t)translate.BlendFactor(state.srcBlendAlpha);
    dstBlendAlpha = (uint16_t)translate.BlendFactor(state.dstBlendAlpha);
    blendOp = (uint16_t)translate.BlendEquation(state.blendOp);
    blendOpAlpha = (uint16_t)translate.BlendEquation(state.blendOpAlpha);
    equationFlags = 0;
    if (IsMinMax(state.blendOp) || IsMinMax(state.blendOpAlpha))
        equationFlags |= kEquationMinMax;
    if (IsAdvanced(state.blendOp) || IsAdvanced(state.blendOpAlpha))
        equationFlags |= kEquationAdvanced;
}

DeviceStencilStateGLES::DeviceStencilStateGLES(const GfxStencilState& state) : sourceState(state)
{
    const TranslateGLES& translate = gGL->translate;
    stencilFuncFront = (uint16_t)translate.Func(state.stencilFuncFront);
    stencilPassOpFront = (uint16_t)translate.StencilOperation(state.stencilPassOpFront);
    stencilFailOpFront = (uint16_t)translate.StencilOperation(state.stencilFailOpFront);
    stencilZFailOpFront = (uint16_t)translate.StencilOperation(state.stencilZFailOpFront);
    stencilFuncBack = (uint16_t)translate.Func(state.stencilFuncBack);
    stencilPassOpBack = (uint16_t)translate.StencilOperation(state.stencilPassOpBack);
    stencilFailOpBack = (uint16_t)translate.StencilOperation(state.stencilFailOpBack);
    stencilZFailOpBack = (uint16_t)translate.StencilOperation(state.stencilZFailOpBack);
}
