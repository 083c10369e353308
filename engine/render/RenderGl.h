// The GL ES 3 entry points the 3-D renderer needs beyond the window's table, loaded from the current context.
#pragma once

#include "engine/render/GlApi.h"

namespace moorwake::engine::render {

// One list of GL functions drives both the table's members and their loading. Each row gives the
// pointer type, the member's name and the GL symbol, and whoever expands the list passes a macro
// taking those three. The struct below turns rows into members, and Load in RenderGl.cpp turns the
// same rows into lookups, so a new row is declared and loaded without another edit. Row order
// decides which missing function is reported first. Load needs a current context and must succeed
// before any member is called.
#define MOORWAKE_RENDER_GL_FUNCTIONS(X)                                                                      \
    X(PFNGLDRAWELEMENTSPROC, DrawElements, glDrawElements)                                                   \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced, glDrawElementsInstanced)                        \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor, glVertexAttribDivisor)                              \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f, glVertexAttrib4f)                                             \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray, glDisableVertexAttribArray)               \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv, glUniformMatrix4fv)                                       \
    X(PFNGLUNIFORM3FPROC, Uniform3f, glUniform3f)                                                            \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers, glGenFramebuffers)                                          \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers, glDeleteFramebuffers)                                 \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer, glBindFramebuffer)                                          \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D, glFramebufferTexture2D)                           \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus, glCheckFramebufferStatus)                     \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer, glBlitFramebuffer)                                          \
    X(PFNGLDRAWBUFFERSPROC, DrawBuffers, glDrawBuffers)                                                      \
    X(PFNGLREADBUFFERPROC, ReadBuffer, glReadBuffer)                                                         \
    X(PFNGLDEPTHFUNCPROC, DepthFunc, glDepthFunc)                                                            \
    X(PFNGLDEPTHMASKPROC, DepthMask, glDepthMask)                                                            \
    X(PFNGLCULLFACEPROC, CullFace, glCullFace)                                                               \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset, glPolygonOffset)                                                \
    X(PFNGLSCISSORPROC, Scissor, glScissor)                                                                  \
    X(PFNGLCLEARDEPTHFPROC, ClearDepthf, glClearDepthf)                                                      \
    X(PFNGLFINISHPROC, Finish, glFinish)

// The window's table plus ours; loaded once per context.
struct RenderGl : GlApi {
// The symbol goes unused here, since a member needs just its type and name. Starting at null makes
// a call before Load fail at once instead of jumping to a random address.
#define MOORWAKE_RENDER_GL_FIELD(type, field, symbol) type field = nullptr;
    // The first row becomes PFNGLDRAWELEMENTSPROC DrawElements = nullptr; and the others follow
    // the same pattern.
    MOORWAKE_RENDER_GL_FUNCTIONS(MOORWAKE_RENDER_GL_FIELD)
#undef MOORWAKE_RENDER_GL_FIELD

    // Fills both tables; the name of the first missing function, or null.
    const char* Load(void* (*loader)(const char*));
};

} // namespace moorwake::engine::render
