/*
 * Turns a finished DrawList into OpenGL calls and can read the result back as a picture. Init
 * compiles the four shader programs and creates the buffers, vertex layouts and atlas texture; it
 * has to succeed, with a context current, before Draw. Draw then streams the list's arrays into
 * GPU buffers and paints in a fixed order: opaque meshes, ribbons, transparent meshes, particles,
 * overlay. Impl holds the GL names and a cache of uploaded procedural meshes, which is refreshed
 * when a mesh changes and emptied of idle ones.
 */
#include "engine/window/GlRenderer.h"

// Has to come before the include: without it glcorearb.h declares the function pointer types but
// not the functions called here.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <stb/stb_image_write.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/render/Mesh.h"
#include "engine/window/BuiltinMeshes.h"
#include "engine/window/DrawList.h"
#include "engine/window/FontAtlas.h"

namespace vorn {

namespace {

// A vao of 0 means nothing has been uploaded yet. For procedural meshes, version and vertexCount
// record the source the buffers were made from, so that MeshOf can tell when they are out of date.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  uint64_t version = 0;
  std::size_t vertexCount = 0;
  int64_t lastUsed = 0;
};

// Uniform asks the driver by name at each call and gives -1 for a name the linked program doesn't
// use; glUniform calls ignore that location.
struct Program {
  GLuint id = 0;
  GLint Uniform(const char* name) const { return glGetUniformLocation(id, name); }
};

// On failure `out` is left as it was. An empty file counts as read.
bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// Returns 0 on failure, with the label and the driver's log in `error`. The source is taken by
// value because its first line may be rewritten.
GLuint Compile(GLenum kind, std::string source, bool desktop, const std::string& label, std::string& error) {
  // The shaders may be written for ES; desktop core contexts need their own version line. The 15
  // characters replaced are exactly "#version 300 es", and it has to be at the very start. No line
  // is added, so line numbers in the log still match the file.
  if (desktop && source.rfind("#version 300 es", 0) == 0) source.replace(0, 15, "#version 330 core");
  const GLuint s = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = label + ": " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Stops at the first failure. If linking itself fails, out.id keeps the program's name, and the
// renderer's destructor deletes it.
bool Link(const std::string& dir, const std::string& name, bool desktop, Program& out, std::string& error) {
  std::string vs, fs;
  const std::string vp = dir + "/" + name + ".vert", fp = dir + "/" + name + ".frag";
  if (!ReadFile(vp, vs) || !ReadFile(fp, fs)) {
    error = dir + "/" + name + ".vert/.frag: cannot read the shader";
    return false;
  }
  const GLuint v = Compile(GL_VERTEX_SHADER, vs, desktop, vp, error);
  if (!v) return false;
  const GLuint f = Compile(GL_FRAGMENT_SHADER, fs, desktop, fp, error);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  out.id = glCreateProgram();
  glAttachShader(out.id, v);
  glAttachShader(out.id, f);
  glLinkProgram(out.id);
  // Attached shaders are only marked here; GL frees them together with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(out.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(out.id, sizeof log, nullptr, log);
    error = name + " shader: " + log;
    return false;
  }
  return true;
}

// Creates the GL names on first use and refills the same ones afterwards, so a changed mesh keeps
// its vertex array.
void Upload(GpuMesh& g, const MeshData& d) {
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(float)), d.vertices.data(),
               GL_STATIC_DRAW);
  // The vertex array records this binding, so it must be bound already; DrawBatches relies on that
  // and binds no index buffer.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)), d.indices.data(),
               GL_STATIC_DRAW);
  // Each vertex holds three floats at 0, three at 3 and two at 6, then whatever else the stride
  // covers.
  const GLsizei stride = MeshData::kFloatsPerVertex * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  // Attributes 3 to 6 are the model matrix's columns and 7 is the colour, advancing once per
  // instance. Their pointers depend on the batch, so DrawBatches sets them.
  for (GLuint a = 3; a <= 7; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(d.indices.size());
  g.vertexCount = d.vertexCount();
}

// Resetting to the defaults makes a second call harmless and lets Upload start afresh.
void Release(GpuMesh& g) {
  if (!g.vao) return;
  glDeleteVertexArrays(1, &g.vao);
  glDeleteBuffers(1, &g.vbo);
  glDeleteBuffers(1, &g.ibo);
  g = {};
}

// Grows a stream buffer to hold `bytes` and fills it.
void Stream(GLuint buffer, GLsizeiptr& capacity, const void* data, std::size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const auto size = static_cast<GLsizeiptr>(bytes);
  if (size > capacity) {
    // At least doubling keeps reallocations rare: from 1000 bytes, a need of 1200 gives 2000 and a
    // need of 5000 gives 5000.
    capacity = std::max<GLsizeiptr>(size, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_STREAM_DRAW);
  } else {
    // Asking for storage again lets the driver hand out a new block instead of waiting for draws
    // that still read the old one.
    glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_STREAM_DRAW);  // orphan last frame's copy
  }
  if (size > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, size, data);
}

}  // namespace

// Each stream buffer is paired with a capacity in bytes that Stream updates; the two must be
// passed together.
struct GlRenderer::Impl {
  bool desktop = true;
  Program mesh, particle, ribbon, ui;
  GpuMesh builtins[kBuiltinShapeCount];
  // Keyed by address. The sweep in Draw and the destructor touch the cached values and never
  // follow the keys.
  std::unordered_map<const Mesh*, GpuMesh> procedural;
  GLuint instanceBuffer = 0, particleBuffer = 0, ribbonBuffer = 0, uiBuffer = 0, quadBuffer = 0;
  GLsizeiptr instanceCap = 0, particleCap = 0, ribbonCap = 0, uiCap = 0;
  GLuint particleVao = 0, ribbonVao = 0, uiVao = 0;
  GLuint atlas = 0;
  int drawCalls = 0;
  // Counts Draw calls and serves as the clock for GpuMesh::lastUsed.
  int64_t frame = 0;

  // Init fills this by position, so the order of the fields must match the list there.
  struct MeshUniforms {
    GLint viewProjection, shader, stripes, texOffset, hitPosition, hitTime, eye, lightDir, fogColor, fogRange;
  } mu{};

  // Built-in shapes were uploaded by Init and are returned directly; they are never evicted. A
  // procedural mesh is uploaded when first seen, or when its version or vertex count differs from
  // the recorded one.
  GpuMesh* MeshOf(const MeshBatch& b) {
    if (!b.mesh) return &builtins[static_cast<int>(b.shape)];
    GpuMesh& g = procedural[b.mesh];
    if (!g.vao || g.version != b.mesh->version || g.vertexCount != b.mesh->vertices.size()) {
      Upload(g, BuiltinMeshes::FromMesh(*b.mesh));
      g.version = b.mesh->version;
      // Replaces the count Upload stored, which is that of the converted data. If the two
      // differed, the check above would upload the mesh again each frame.
      g.vertexCount = b.mesh->vertices.size();
    }
    g.lastUsed = frame;
    return &g;
  }

  // Expects the mesh program in use and the instance buffer filled. Draw calls it once per value
  // of `transparent`, so each pass picks its own batches from the same list.
  void DrawBatches(const DrawList& list, bool transparent) {
    const GLsizei stride = sizeof(MeshInstance);
    for (const MeshBatch& b : list.batches()) {
      if (b.transparent != transparent || b.instanceCount == 0) continue;
      GpuMesh* g = MeshOf(b);
      // A mesh without indices still gets a cache entry but costs no draw call.
      if (!g->indexCount) continue;
      glBindVertexArray(g->vao);
      // glVertexAttribPointer captures the buffer bound at that moment, so this must precede the
      // pointers below.
      glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
      // ES 3.0 has no base-instance draw, so the pointers are moved to the batch's first copy
      // instead. With 80-byte instances, firstInstance 10 starts at byte 800.
      const std::size_t base = static_cast<std::size_t>(b.firstInstance) * sizeof(MeshInstance);
      for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(MeshInstance, model) + c * 4 * sizeof(float)));
      glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
      // Sends the enumerator's number, so reordering SurfaceShader changes what the shader
      // receives.
      glUniform1i(mu.shader, static_cast<int>(b.shader));
      glUniform1i(mu.stripes, b.stripes ? 1 : 0);
      glUniform2f(mu.texOffset, b.textureOffset.x, b.textureOffset.y);
      glUniform4f(mu.hitPosition, b.hitPosition.x, b.hitPosition.y, b.hitPosition.z, b.hitPosition.w);
      glUniform1f(mu.hitTime, b.hitTime);
      glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.instanceCount));
      ++drawCalls;
    }
  }
};

// Makes no GL call, so a renderer can be constructed before there is a context.
GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

// Names still 0 are skipped, so this also cleans up after an Init that failed halfway. The context
// must still be current if anything was created.
GlRenderer::~GlRenderer() {
  Impl& s = *impl_;
  for (GpuMesh& g : s.builtins) Release(g);
  for (auto& [mesh, g] : s.procedural) Release(g);
  const GLuint buffers[] = {s.instanceBuffer, s.particleBuffer, s.ribbonBuffer, s.uiBuffer, s.quadBuffer};
  for (GLuint b : buffers)
    if (b) glDeleteBuffers(1, &b);
  const GLuint vaos[] = {s.particleVao, s.ribbonVao, s.uiVao};
  for (GLuint v : vaos)
    if (v) glDeleteVertexArrays(1, &v);
  if (s.atlas) glDeleteTextures(1, &s.atlas);
  for (const Program* p : {&s.mesh, &s.particle, &s.ribbon, &s.ui})
    if (p->id) glDeleteProgram(p->id);
}

// glGetString gives null without a current context; a question mark then stands in.
std::string GlRenderer::version() const {
  const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return std::string(v ? v : "?") + " (" + (r ? r : "?") + ")";
}

int GlRenderer::drawCalls() const { return impl_->drawCalls; }

// On false, `error` says why, and what was already created stays in impl_ until the destructor.
bool GlRenderer::Init(const std::string& dir, const FontAtlas& font, std::string& error) {
  Impl& s = *impl_;
  const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!v) {
    error = "no current OpenGL context";
    return false;
  }
  // ES contexts start their version string with "OpenGL ES", such as "OpenGL ES 3.2", while
  // desktop ones start with the number.
  s.desktop = std::strncmp(v, "OpenGL ES", 9) != 0;
  if (!Link(dir, "mesh", s.desktop, s.mesh, error) || !Link(dir, "particle", s.desktop, s.particle, error) ||
      !Link(dir, "ribbon", s.desktop, s.ribbon, error) || !Link(dir, "ui", s.desktop, s.ui, error))
    return false;
  s.mu = {s.mesh.Uniform("u_viewProjection"), s.mesh.Uniform("u_shader"),     s.mesh.Uniform("u_stripes"),
          s.mesh.Uniform("u_texOffset"),      s.mesh.Uniform("u_hitPosition"), s.mesh.Uniform("u_hitTime"),
          s.mesh.Uniform("u_eye"),            s.mesh.Uniform("u_lightDir"),    s.mesh.Uniform("u_fogColor"),
          s.mesh.Uniform("u_fogRange")};

  // Relies on the shapes being numbered from 0 without gaps.
  for (int i = 0; i < kBuiltinShapeCount; ++i) Upload(s.builtins[i], BuiltinMeshes::Build(static_cast<BuiltinShape>(i)));
  glGenBuffers(1, &s.instanceBuffer);
  glGenBuffers(1, &s.particleBuffer);
  glGenBuffers(1, &s.ribbonBuffer);
  glGenBuffers(1, &s.uiBuffer);
  glGenBuffers(1, &s.quadBuffer);

  // Particles: a unit quad as a strip, then per-instance position+size and colour.
  glGenVertexArrays(1, &s.particleVao);
  glBindVertexArray(s.particleVao);
  // Strip order: bottom left, bottom right, top left, top right.
  const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glBindBuffer(GL_ARRAY_BUFFER, s.quadBuffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, s.particleBuffer);
  glEnableVertexAttribArray(1);
  // Reads position and size as one four-float attribute, which needs them adjacent and first in
  // ParticleInstance.
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), reinterpret_cast<void*>(0));
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                        reinterpret_cast<void*>(offsetof(ParticleInstance, color)));
  glVertexAttribDivisor(2, 1);

  glGenVertexArrays(1, &s.ribbonVao);
  glBindVertexArray(s.ribbonVao);
  // The vertex array remembers the buffer's name, not its storage, so it stays valid when Stream
  // reallocates.
  glBindBuffer(GL_ARRAY_BUFFER, s.ribbonBuffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex), reinterpret_cast<void*>(offsetof(RibbonVertex, color)));

  glGenVertexArrays(1, &s.uiVao);
  glBindVertexArray(s.uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.uiBuffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(offsetof(UIVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(offsetof(UIVertex, color)));
  glBindVertexArray(0);

  glGenTextures(1, &s.atlas);
  glBindTexture(GL_TEXTURE_2D, s.atlas);
  // The atlas has one byte per pixel with no row padding. Under the default alignment of 4, rows
  // of 510 bytes would be read as 512 and the glyphs would slant.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (font.loaded())
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.width(), font.height(), 0, GL_RED, GL_UNSIGNED_BYTE, font.bitmap().data());
  else {
    // Without a font, one full-coverage texel keeps the atlas a valid texture to sample.
    const uint8_t white = 255;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &white);
  }
  // The default minifying filter needs mipmaps; with none uploaded the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

// Sets the state each pass depends on itself, because blending and the depth test are left changed
// at the end.
void GlRenderer::Draw(const DrawList& list, int width, int height) {
  Impl& s = *impl_;
  ++s.frame;
  s.drawCalls = 0;
  const CameraView& cam = list.camera();
  glViewport(0, 0, width, height);
  glClearColor(cam.background.r, cam.background.g, cam.background.b, 1);
  // glClear obeys the depth mask, so writing must be on or the old depths would remain.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);

  const auto instances = list.instances();
  // One upload serves both the opaque and the transparent pass.
  Stream(s.instanceBuffer, s.instanceCap, instances.data(), instances.size_bytes());

  glUseProgram(s.mesh.id);
  glUniformMatrix4fv(s.mu.viewProjection, 1, GL_FALSE, cam.viewProjection.m);
  glUniform3f(s.mu.eye, cam.eye.x, cam.eye.y, cam.eye.z);
  // Points mostly downwards; normalized it is about (0.29, -0.84, 0.46).
  const Vec3 light = Vec3{0.35f, -1.0f, 0.55f}.Normalized();
  glUniform3f(s.mu.lightDir, light.x, light.y, light.z);
  // The same colour as the clear above, so fog and background agree.
  glUniform4f(s.mu.fogColor, cam.background.r, cam.background.g, cam.background.b, 1);
  glUniform2f(s.mu.fogRange, 90.0f, 300.0f);
  s.DrawBatches(list, false);

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Depth is still tested, so opaque meshes hide what follows, but blended surfaces no longer hide
  // one another. Nothing is sorted here: they blend in list order.
  glDepthMask(GL_FALSE);

  const auto ribbons = list.ribbons();
  if (!ribbons.empty()) {
    Stream(s.ribbonBuffer, s.ribbonCap, ribbons.data(), ribbons.size_bytes());
    glUseProgram(s.ribbon.id);
    glUniformMatrix4fv(s.ribbon.Uniform("u_viewProjection"), 1, GL_FALSE, cam.viewProjection.m);
    glBindVertexArray(s.ribbonVao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(ribbons.size()));
    ++s.drawCalls;
  }

  // Drawing ribbons may have switched programs. The uniforms set earlier are kept by the program
  // and need not be sent again.
  glUseProgram(s.mesh.id);
  s.DrawBatches(list, true);

  const auto particles = list.particles();
  if (!particles.empty()) {
    Stream(s.particleBuffer, s.particleCap, particles.data(), particles.size_bytes());
    glUseProgram(s.particle.id);
    glUniformMatrix4fv(s.particle.Uniform("u_viewProjection"), 1, GL_FALSE, cam.viewProjection.m);
    glUniform3f(s.particle.Uniform("u_cameraRight"), cam.right.x, cam.right.y, cam.right.z);
    glUniform3f(s.particle.Uniform("u_cameraUp"), cam.up.x, cam.up.y, cam.up.z);
    glBindVertexArray(s.particleVao);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles.size()));
    ++s.drawCalls;
  }

  const auto overlay = list.overlay();
  if (!overlay.empty()) {
    // Overlay triangles cover each other purely in list order.
    glDisable(GL_DEPTH_TEST);
    Stream(s.uiBuffer, s.uiCap, overlay.data(), overlay.size_bytes());
    glUseProgram(s.ui.id);
    // Overlay vertices are in pixels, so width and height should be the size the list was built
    // for.
    const Mat4 ortho = Mat4::Ortho(static_cast<float>(width), static_cast<float>(height));
    glUniformMatrix4fv(s.ui.Uniform("u_projection"), 1, GL_FALSE, ortho.m);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.atlas);
    glUniform1i(s.ui.Uniform("u_atlas"), 0);
    glBindVertexArray(s.uiVao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(overlay.size()));
    ++s.drawCalls;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);

  // Procedural meshes not drawn for a while go.
  if (s.frame % 300 == 0)
    for (auto it = s.procedural.begin(); it != s.procedural.end();) {
      // The sweep runs every 300 frames, so an idle mesh goes 300 to 599 frames after its last
      // use: one last drawn in frame 1 survives frame 300 (299 < 300) and goes in frame 600.
      if (s.frame - it->second.lastUsed < 300) {
        ++it;
        continue;
      }
      // Erasing the entry alone would leak its GL objects.
      Release(it->second);
      it = s.procedural.erase(it);
    }
}

// Reads from the framebuffer currently bound for reading, so call it after Draw and before the
// picture is swapped away.
void GlRenderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const {
  const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
  std::vector<uint8_t> raw(w * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  rgba.resize(raw.size());
  // GL returns the bottom row first and pictures start at the top: with h = 3, output row 0 is raw
  // row 2.
  for (std::size_t y = 0; y < h; ++y) std::memcpy(&rgba[y * w * 4], &raw[(h - 1 - y) * w * 4], w * 4);
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the picture is opaque
}

// Expects tightly packed rows, top first, as ReadPixels leaves them, with at least width * height
// * 4 bytes. False means the file could not be written.
bool GlRenderer::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace vorn
