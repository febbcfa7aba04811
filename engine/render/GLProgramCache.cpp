#include "engine/render/GLProgramCache.h"

#include "engine/render/Shaders.h"

namespace eng {

namespace {

GLProgramCache* instance = nullptr;

struct StandardProgram {
    const char* name;
    const char* vert;
    const char* frag;
};

const StandardProgram kStandard[] = {
    {GLProgram::SHADER_POSITION_TEXTURE_COLOR, shaders::positionTextureColorVert,
     shaders::positionTextureColorFrag},
    {GLProgram::SHADER_POSITION_TEXTURE_COLOR_ALPHA_TEST, shaders::positionTextureColorVert,
     shaders::positionTextureColorAlphaTestFrag},
    {GLProgram::SHADER_POSITION_COLOR, shaders::positionColorVert, shaders::positionColorFrag},
    {GLProgram::SHADER_POSITION_TEXTURE, shaders::positionTextureVert, shaders::positionTextureFrag},
};

}  // namespace

GLProgramCache* GLProgramCache::getInstance() {
    if (!instance) instance = new GLProgramCache();
    return instance;
}

void GLProgramCache::reset() {
    delete instance;
    instance = nullptr;
}

GLProgram* GLProgramCache::getGLProgram(const std::string& key) {
    if (!defaultsLoaded_) loadDefaultGLPrograms();
    auto it = programs_.find(key);
    return it == programs_.end() ? nullptr : it->second.get();
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key) {
    if (program)
        programs_[key] = program;
    else
        programs_.erase(key);
}

void GLProgramCache::removeGLProgram(const std::string& key) {
    programs_.erase(key);
}

void GLProgramCache::loadDefaultGLPrograms() {
    // Without a current GL context nothing compiles; the next request tries again.
    if (!glGetString(GL_VERSION)) return;
    bool all = true;
    for (const auto& s : kStandard) {
        if (programs_.count(s.name)) continue;
        if (GLProgram* p = GLProgram::createStandard(s.vert, s.frag))
            programs_[s.name] = p;
        else
            all = false;
    }
    defaultsLoaded_ = all;
}

void GLProgramCache::reloadDefaultGLPrograms() {
    // Every live program, not only the cached ones: the game's own programs (a greyed sprite's)
    // would otherwise point at names of the lost context.
    GLProgram::reloadAll();
    loadDefaultGLPrograms();
}

}  // namespace eng
