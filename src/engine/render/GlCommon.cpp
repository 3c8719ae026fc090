#include "engine/render/GlCommon.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/GlShaders.h"

namespace engine::gl {
namespace {

// The driver's message for a shader or program that failed, after `what`.
template <class GetLog>
std::string Failure(const char* what, GLuint object, GetLog getLog) {
  char log[2048] = {};
  getLog(object, sizeof log, nullptr, log);
  return std::string(what) + log;
}

GLuint Compile(GLenum kind, const char* body, const std::string& defines, std::string& error) {
  const char* parts[] = {"#version 330 core\n", defines.c_str(), glsl::kCommon, body};
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 4, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = Failure("shader does not compile: ", s, glGetShaderInfoLog);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

void FloatAttribute(GLuint index, GLint size, GLsizei stride, size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
}

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

bool Program::Build(const char* vertex, const char* fragment, std::string& error, const std::string& defines) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, defines, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, defines, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = Failure("shader program does not link: ", id_, glGetProgramInfoLog);
    glDeleteProgram(id_);
    id_ = 0;
    return false;
  }
  return true;
}

GLint Program::At(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  GLint loc = glGetUniformLocation(id_, name);
  locations_[name] = loc;
  return loc;
}

void Program::Set(const char* n, int v) { glUniform1i(At(n), v); }
void Program::Set(const char* n, float v) { glUniform1f(At(n), v); }
void Program::Set(const char* n, const glm::vec2& v) { glUniform2fv(At(n), 1, glm::value_ptr(v)); }
void Program::Set(const char* n, const glm::vec3& v) { glUniform3fv(At(n), 1, glm::value_ptr(v)); }
void Program::Set(const char* n, const glm::vec4& v) { glUniform4fv(At(n), 1, glm::value_ptr(v)); }
void Program::Set(const char* n, const glm::mat3& m) { glUniformMatrix3fv(At(n), 1, GL_FALSE, glm::value_ptr(m)); }
void Program::Set(const char* n, const glm::mat4& m) { glUniformMatrix4fv(At(n), 1, GL_FALSE, glm::value_ptr(m)); }

std::string LitDefines(unsigned features) {
  std::string defines;
  if (features & kLitUnlit) defines += "#define UNLIT\n";
  if (features & kLitBump) defines += "#define BUMP\n";
  if (features & kLitShadows) defines += "#define RECEIVE_SHADOWS\n";
  if (features & kLitGloss) defines += "#define GLOSS\n";
  if (features & kLitFogLinear) defines += "#define FOG_LINEAR\n";
  if (features & kLitFogExp) defines += "#define FOG_EXP\n";
  if (features & kLitOutline) defines += "#define OUTLINE\n";
  return defines;
}

unsigned MaterialLitFeatures(bool unlit, float bumpStrength, float gloss) {
  if (unlit) return kLitUnlit;
  unsigned features = 0;
  if (bumpStrength > 0.001f) features |= kLitBump;
  if (gloss > 0.0f) features |= kLitGloss;
  return features;
}

void GpuMesh::Release() {
  outline.reset();
  if (ibo) glDeleteBuffers(1, &ibo);
  if (vbo) glDeleteBuffers(1, &vbo);
  if (vao) glDeleteVertexArrays(1, &vao);
  vao = vbo = ibo = 0;
}

void VertexAttributes(GLsizei stride, size_t offset) {
  FloatAttribute(0, 3, stride, offset + offsetof(Vertex, position));
  FloatAttribute(1, 3, stride, offset + offsetof(Vertex, normal));
  FloatAttribute(2, 2, stride, offset + offsetof(Vertex, uv));
  FloatAttribute(3, 4, stride, offset + offsetof(Vertex, tangent));
}

GpuMesh UploadMesh(const MeshRef& mesh) {
  GpuMesh g;
  g.source = mesh;
  g.count = static_cast<GLsizei>(mesh->indices.size());
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)), mesh->vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &g.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
               mesh->indices.data(), GL_STATIC_DRAW);
  VertexAttributes(sizeof(Vertex), 0);
  glBindVertexArray(0);
  return g;
}

bool OffscreenTarget::Make(int w, int h) {
  Release();
  GLint old = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &old);
  glGenFramebuffers(1, &framebuffer);
  glGenRenderbuffers(1, &colour);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(old));
  if (!complete) {
    Release();
    return false;
  }
  width = w;
  height = h;
  return true;
}

void OffscreenTarget::Release() {
  if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
  if (colour) glDeleteRenderbuffers(1, &colour);
  if (depth) glDeleteRenderbuffers(1, &depth);
  framebuffer = colour = depth = 0;
  width = height = 0;
}

}  // namespace engine::gl
