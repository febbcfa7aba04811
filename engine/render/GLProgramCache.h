#pragma once
// The shared programs by name. The standard programs (GLProgram::SHADER_*) are built the first
// time the cache is used with a current GL context. Game-loop thread only.

#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/GLProgram.h"

namespace eng {

class GLProgramCache {
public:
    static GLProgramCache* getInstance();
    // Destroys the cache and drops every program (their GL objects go with the last reference).
    static void reset();

    // Null when no program has that name.
    GLProgram* getGLProgram(const std::string& key);
    // Replaces (and releases) an earlier program of the same name.
    void addGLProgram(GLProgram* program, const std::string& key);
    void removeGLProgram(const std::string& key);

    void loadDefaultGLPrograms();
    // Rebuilds the standard programs, and every other live program, in place (same objects)
    // after the GL context was re-created.
    void reloadDefaultGLPrograms();

private:
    std::map<std::string, RefPtr<GLProgram>> programs_;
    bool defaultsLoaded_ = false;
};

}  // namespace eng
