/*
 * Draws a finished DrawList with OpenGL. Init links the programs and makes the buffers, vertex
 * arrays and atlas texture once; Draw then refills the stream buffers and issues at most one call
 * per batch or effect. Instances are uploaded before the passes, and the offsets recorded there
 * tell each pass where its batch begins. Opaque surfaces come first with depth writing on, then
 * the sky, then blended layers that test depth without writing it, and last the overlay with no
 * depth test. The methods that call OpenGL need the context current, and Draw needs a successful
 * Init.
 */
#include "engine/draw/GlRenderer.h"

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
// The header declares its function prototypes only if this is defined before the include.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#endif

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "engine/draw/BuiltinMeshes.h"
#include "engine/draw/DrawList.h"
#include "engine/draw/FontAtlas.h"
#include "engine/render/Mesh.h"

namespace vorn {

namespace {

// The OpenGL objects of one mesh. A `vao` of 0 means nothing has been uploaded, which is what
// UploadVertices and Release test. `version` and `lastUsed` (a frame number) serve procedural
// meshes only, deciding when to upload again and when to let go.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  uint64_t version = 0;
  std::size_t vertexCount = 0;
  int64_t lastUsed = 0;
};

struct Program {
  GLuint id = 0;
  // A name the linked program does not use gives -1, which the glUniform calls ignore, so a
  // program may lack some of the uniforms set for it.
  GLint Uniform(const char* name) const { return glGetUniformLocation(id, name); }
};

// False only when the file cannot be opened; an empty file gives true and an empty `out`.
bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// Returns the shader, or 0 with `error` set to the label and the compiler's log, cut to the
// buffer's size. The source is taken by value because its first line may be rewritten.
GLuint Compile(GLenum kind, std::string source, bool desktop, const std::string& label, std::string& error) {
  // The shader files are written for OpenGL ES 3.0; desktop contexts get the matching core version
  // instead. The 15 characters replaced are exactly the ES version line, and only when the source
  // starts with it.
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

// Links `vertex`.vert with `fragment`.frag (the same name for most programs).
bool Link(const std::string& dir, const std::string& vertex, const std::string& fragment, bool desktop, Program& out,
          std::string& error) {
  const std::string& name = vertex;
  std::string vs, fs;
  const std::string vp = dir + "/" + vertex + ".vert", fp = dir + "/" + fragment + ".frag";
  if (!ReadFile(vp, vs) || !ReadFile(fp, fs)) {
    // The vertex file is read once more to tell which of the two failed, so the message names the
    // right path.
    error = (ReadFile(vp, vs) ? fp : vp) + ": cannot read the shader";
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
  // Attached shaders are only marked for deletion here and go with the program, so this needs no
  // separate clean-up later, whether or not the link worked.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(out.id, GL_LINK_STATUS, &ok);
  // On failure `out.id` keeps the unlinked program, which the renderer's destructor deletes.
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(out.id, sizeof log, nullptr, log);
    error = name + " shader: " + log;
    return false;
  }
  return true;
}

// Binds the mesh's vertex array (made on first use) and fills its vertex buffer: position (0)
// and normal (1) of each vertex.
void UploadVertices(GpuMesh& g, const MeshData& d) {
  // Later uploads of the same mesh reuse its objects, so a changed procedural mesh replaces its
  // data without making new names.
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  // The vertex array must be bound before the pointers below are set, since it records them
  // together with the buffer bound at that moment. It stays bound for the caller, which adds
  // attribute 2 and calls FinishUpload.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(float)), d.vertices.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = MeshData::kFloatsPerVertex * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
}

// Fills the bound mesh's index buffer, makes attributes first..last per instance, and unbinds it.
void FinishUpload(GpuMesh& g, const MeshData& d, GLuint firstInstanceAttribute, GLuint lastInstanceAttribute) {
  // The index buffer binding belongs to the bound vertex array, so this has to come before the
  // unbinding below; a draw then needs only the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)), d.indices.data(),
               GL_STATIC_DRAW);
  // A divisor of 1 advances the attribute once per instance instead of once per vertex. Only the
  // switches are set here: the pointers depend on the batch and are set just before each draw.
  for (GLuint a = firstInstanceAttribute; a <= lastInstanceAttribute; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(d.indices.size());
  g.vertexCount = d.vertexCount();
}

// A mesh: position, normal and texture coordinate per vertex; per-instance attributes 3..7.
void Upload(GpuMesh& g, const MeshData& d) {
  UploadVertices(g, d);
  const GLsizei stride = MeshData::kFloatsPerVertex * sizeof(float);
  glEnableVertexAttribArray(2);
  // The texture coordinate follows three floats of position and three of normal, hence the offset
  // of six floats.
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  FinishUpload(g, d, 3, 7);
}

// The figure mesh: position and normal per vertex, the part number beside them; per-instance
// attributes 3..8 (a FigureInstance).
void UploadFigure(GpuMesh& g, GLuint& partBuffer, const MeshData& d) {
  UploadVertices(g, d);
  glGenBuffers(1, &partBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, partBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.parts.size() * sizeof(float)), d.parts.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(2);
  // Parts live in a buffer of their own, one float per vertex, so a stride of 0 (tightly packed)
  // is right here while position and normal use the interleaved stride.
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, 0, nullptr);
  FinishUpload(g, d, 3, 8);
}

// Resetting the record makes a second call harmless and lets a later upload start from nothing.
void Release(GpuMesh& g) {
  if (!g.vao) return;
  glDeleteVertexArrays(1, &g.vao);
  glDeleteBuffers(1, &g.vbo);
  glDeleteBuffers(1, &g.ibo);
  g = {};
}

// Makes room for `bytes` in a stream buffer, dropping last frame's contents, and binds it.
void Orphan(GLuint buffer, GLsizeiptr& capacity, std::size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const auto size = static_cast<GLsizeiptr>(bytes);
  // Growing to at least double keeps slowly rising needs from enlarging the buffer every frame:
  // with 1000 bytes held, a need of 1200 gives 2000 and a need of 5000 gives 5000.
  if (size > capacity) capacity = std::max<GLsizeiptr>(size, capacity * 2);
  // Fresh storage is requested even when the size is unchanged, so the driver can leave the old
  // storage to draws still using it instead of waiting for them.
  glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_STREAM_DRAW);
}

// Grows a stream buffer to hold `bytes` and fills it.
void Stream(GLuint buffer, GLsizeiptr& capacity, const void* data, std::size_t bytes) {
  Orphan(buffer, capacity, bytes);
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

// All OpenGL state of the renderer, and the passes that Draw runs over it. The passes count their
// calls in `drawCalls` and share `batchOffsets`, which is valid only for the list last given to
// UploadInstances.
struct GlRenderer::Impl {
  bool desktop = true;
  Program mesh, figure, impostor, shadow, sky, particle, ribbon, ui;
  GpuMesh builtins[kBuiltinShapeCount];
  GpuMesh figureMesh, coarseFigureMesh;
  GLuint figurePartBuffer = 0, coarsePartBuffer = 0;
  // Keyed by the mesh's address and filled on first draw; the meshes themselves are not owned.
  std::unordered_map<const Mesh*, GpuMesh> procedural;
  GLuint instanceBuffer = 0, figureBuffer = 0, shadowBuffer = 0, particleBuffer = 0, ribbonBuffer = 0,
         ribbonIndexBuffer = 0, uiBuffer = 0, quadBuffer = 0, skyBuffer = 0;
  // Bytes allocated for each stream buffer, kept so that Orphan grows them but never shrinks them.
  // The ribbon indices have no entry because their buffer is sized exactly each time.
  GLsizeiptr instanceCap = 0, figureCap = 0, shadowCap = 0, particleCap = 0, ribbonCap = 0, uiCap = 0;
  GLuint shadowVao = 0, skyVao = 0, particleVao = 0, ribbonVao = 0, uiVao = 0, impostorVao = 0;
  // Byte offset of each batch's instances in its stream buffer, this frame.
  std::vector<std::size_t> batchOffsets;
  GLuint atlas = 0;
  int drawCalls = 0;
  int64_t frame = 0;

  struct MeshUniforms {
    GLint viewProjection, shader, stripes, texOffset, hitPosition, hitTime, eye, lightDir, ambient, fogColor, fogRange;
  };
  // Locations are looked up once after linking: `mu` for the mesh program and `fu` for the figure
  // program, which uses the same fragment shader.
  MeshUniforms mu{}, fu{};
  struct ImpostorUniforms {
    GLint viewProjection, right, up, eye, pixel, lightDir, ambient, fogColor, fogRange, shader;
  } iu{};

  static MeshUniforms UniformsOf(const Program& p) {
    // The values fill the struct by position and all have the same type, so a swapped pair would
    // compile and send values to the wrong uniform. Keep this order equal to the field order.
    return {p.Uniform("u_viewProjection"), p.Uniform("u_shader"),   p.Uniform("u_stripes"), p.Uniform("u_texOffset"),
            p.Uniform("u_hitPosition"),    p.Uniform("u_hitTime"),  p.Uniform("u_eye"),     p.Uniform("u_lightDir"),
            p.Uniform("u_ambient"),        p.Uniform("u_fogColor"), p.Uniform("u_fogRange")};
  }

  // The camera's light and fog, for the mesh and figure programs.
  static void SetScene(const MeshUniforms& u, const CameraView& cam) {
    // Uniform calls act on the program in use, so the program `u` was taken from must be current.
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, cam.viewProjection.m);
    glUniform3f(u.eye, cam.eye.x, cam.eye.y, cam.eye.z);
    glUniform3f(u.lightDir, cam.lightDirection.x, cam.lightDirection.y, cam.lightDirection.z);
    glUniform1f(u.ambient, cam.ambient);
    glUniform4f(u.fogColor, cam.fogColor.r, cam.fogColor.g, cam.fogColor.b, 1);
    // Both ends go out as 0 without fog, whatever distances the camera still holds.
    glUniform2f(u.fogRange, cam.fog ? cam.fogStart : 0.0f, cam.fog ? cam.fogEnd : 0.0f);
  }

  // Sets every per-batch value each time, since uniforms keep what the previous batch left in
  // them. The matching program must be current.
  static void SetSurface(const MeshUniforms& u, const MeshBatch& b) {
    glUniform1i(u.shader, static_cast<int>(b.shader));
    glUniform1i(u.stripes, b.stripes ? 1 : 0);
    glUniform2f(u.texOffset, b.textureOffset.x, b.textureOffset.y);
    glUniform4f(u.hitPosition, b.hitPosition.x, b.hitPosition.y, b.hitPosition.z, b.hitPosition.w);
    glUniform1f(u.hitTime, b.hitTime);
  }

  // Uploads every batch's instances, meshes into one stream buffer and figures into another.
  void UploadInstances(const DrawList& list) {
    const auto batches = list.batches();
    batchOffsets.assign(batches.size(), 0);
    std::size_t meshBytes = 0, figureBytes = 0;
    for (std::size_t i = 0; i < batches.size(); ++i) {
      // Meshes and figures are counted separately because each kind has its own buffer. At 72
      // bytes a figure, two figure batches of 2 and 5 figures start at 0 and 144, even with a mesh
      // batch between them.
      std::size_t& total = batches[i].figures ? figureBytes : meshBytes;
      batchOffsets[i] = total;
      total += batches[i].figures ? list.figures(batches[i]).size_bytes() : list.instances(batches[i]).size_bytes();
    }
    // Room for the whole frame is made before the first batch is written; orphaning again between
    // batches would discard those already uploaded.
    Orphan(instanceBuffer, instanceCap, meshBytes);
    for (std::size_t i = 0; i < batches.size(); ++i)
      if (!batches[i].figures && !list.instances(batches[i]).empty())
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(batchOffsets[i]),
                        static_cast<GLsizeiptr>(list.instances(batches[i]).size_bytes()),
                        list.instances(batches[i]).data());
    Orphan(figureBuffer, figureCap, figureBytes);
    for (std::size_t i = 0; i < batches.size(); ++i)
      if (batches[i].figures && !list.figures(batches[i]).empty())
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(batchOffsets[i]),
                        static_cast<GLsizeiptr>(list.figures(batches[i]).size_bytes()),
                        list.figures(batches[i]).data());
  }

  // Finds the uploaded form of a batch's mesh, uploading a procedural one when needed. The mesh
  // behind `b.mesh` must still be alive, as its version is read on every draw. An upload changes
  // the vertex array and array buffer bindings, so callers bind theirs afterwards.
  GpuMesh* MeshOf(const MeshBatch& b) {
    if (!b.mesh) return &builtins[static_cast<int>(b.shape)];
    // The first sight of a mesh inserts an empty record, whose `vao` of 0 triggers the upload
    // below.
    GpuMesh& g = procedural[b.mesh];
    if (!g.vao || g.version != b.mesh->version || g.vertexCount != b.mesh->vertices.size()) {
      Upload(g, BuiltinMeshes::FromMesh(*b.mesh));
      g.version = b.mesh->version;
      // Replaces the count FinishUpload stored with that of the source mesh, because the source is
      // what the test above compares against.
      g.vertexCount = b.mesh->vertices.size();
    }
    // Marks the mesh as drawn this frame, which keeps Draw from releasing it.
    g.lastUsed = frame;
    return &g;
  }

  // Draws the mesh batches of one pass in list order. The mesh program must be in use with its
  // scene uniforms set.
  void DrawBatches(const DrawList& list, bool transparent) {
    const auto batches = list.batches();
    for (std::size_t i = 0; i < batches.size(); ++i) {
      const MeshBatch& b = batches[i];
      if (b.transparent != transparent || b.instanceCount == 0 || b.figures) continue;
      GpuMesh* g = MeshOf(b);
      // A mesh without triangles has nothing to draw, though its batch may hold instances.
      if (!g->indexCount) continue;
      glBindVertexArray(g->vao);
      // Batches of the same mesh share a vertex array, so the instance pointers are aimed again
      // for each batch. They capture the buffer bound here, which MeshOf may have changed.
      glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
      const GLsizei stride = sizeof(MeshInstance);
      const std::size_t base = batchOffsets[i];
      // A matrix attribute takes four slots of four floats, so the model matrix fills attributes 3
      // to 6 at offsets 0, 16, 32 and 48 within it.
      for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(MeshInstance, model) + c * 4 * sizeof(float)));
      glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
      SetSurface(mu, b);
      glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(b.instanceCount));
      ++drawCalls;
    }
  }

  // Points the figure attributes 3..8 of the bound vertex array at a batch's instances.
  void FigureAttributes(std::size_t batch) const {
    glBindBuffer(GL_ARRAY_BUFFER, figureBuffer);
    const GLsizei stride = sizeof(FigureInstance);
    const std::size_t base = batchOffsets[batch];
    auto at = [base](std::size_t offset) { return reinterpret_cast<void*>(base + offset); };
    // Four floats are read from a three-float field on purpose: the fourth is the `phase` that
    // follows it. Attribute 4 takes `runBlend` after `scale` in the same way, so these fields must
    // stay adjacent.
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(FigureInstance, position)));
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(FigureInstance, scale)));
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(FigureInstance, rotation)));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(FigureInstance, color)));
    // The integer form of the call keeps `action` a whole number; the plain form would convert it
    // to float.
    glVertexAttribIPointer(7, 1, GL_UNSIGNED_INT, stride, at(offsetof(FigureInstance, action)));
    glVertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(FigureInstance, progress)));
  }

  // Far figures: one quad each, outlined by the impostor shader.
  void DrawImpostors(const DrawList& list, bool transparent, int height) {
    const auto batches = list.batches();
    bool started = false;
    for (std::size_t i = 0; i < batches.size(); ++i) {
      const MeshBatch& b = batches[i];
      if (b.transparent != transparent || b.instanceCount == 0 || !b.figures || b.detail != FigureDetail::Impostor)
        continue;
      // The program and camera are set up at the first matching batch, so a pass without impostors
      // changes no state. The flag is local, so the opaque and blended passes each do it again.
      if (!started) {
        const CameraView& cam = list.camera();
        glUseProgram(impostor.id);
        glUniformMatrix4fv(iu.viewProjection, 1, GL_FALSE, cam.viewProjection.m);
        glUniform3f(iu.right, cam.right.x, cam.right.y, cam.right.z);
        glUniform3f(iu.up, cam.up.x, cam.up.y, cam.up.z);
        glUniform3f(iu.eye, cam.eye.x, cam.eye.y, cam.eye.z);
        // Degrees times pi over 360 is half the field of view in radians: 60 degrees gives about
        // 0.524, whose tangent is 0.577.
        const float tanHalf = std::tan(cam.fieldOfView * 3.14159265f / 360.0f);
        // The world size one pixel covers at a distance of one metre: 60 degrees over 720 rows
        // gives about 0.0016. The lower bound of 1 avoids dividing by zero for an empty window.
        glUniform1f(iu.pixel, 2 * tanHalf / static_cast<float>(std::max(1, height)));
        glUniform3f(iu.lightDir, cam.lightDirection.x, cam.lightDirection.y, cam.lightDirection.z);
        glUniform1f(iu.ambient, cam.ambient);
        glUniform4f(iu.fogColor, cam.fogColor.r, cam.fogColor.g, cam.fogColor.b, 1);
        glUniform2f(iu.fogRange, cam.fog ? cam.fogStart : 0.0f, cam.fog ? cam.fogEnd : 0.0f);
        glBindVertexArray(impostorVao);
        started = true;
      }
      FigureAttributes(i);
      glUniform1i(iu.shader, static_cast<int>(b.shader));
      glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(b.instanceCount));
      ++drawCalls;
    }
  }

  // Covers the two jointed details and leaves impostors to DrawImpostors. The figure program must
  // be in use with its scene uniforms set.
  void DrawFigures(const DrawList& list, bool transparent) {
    const auto batches = list.batches();
    for (std::size_t i = 0; i < batches.size(); ++i) {
      const MeshBatch& b = batches[i];
      if (b.transparent != transparent || b.instanceCount == 0 || !b.figures || b.detail == FigureDetail::Impostor)
        continue;
      const GpuMesh& mesh = b.detail == FigureDetail::Coarse ? coarseFigureMesh : figureMesh;
      glBindVertexArray(mesh.vao);
      // Has to follow the vertex array binding, because the pointers are stored in whichever array
      // is bound.
      FigureAttributes(i);
      SetSurface(fu, b);
      glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(b.instanceCount));
      ++drawCalls;
    }
  }

  void DrawSky(const CameraView& cam) {
    // Without a gradient the clear colour stays as the background.
    if (!cam.sky) return;
    glUseProgram(sky.id);
    glUniform3f(sky.Uniform("u_right"), cam.right.x, cam.right.y, cam.right.z);
    glUniform3f(sky.Uniform("u_up"), cam.up.x, cam.up.y, cam.up.z);
    glUniform3f(sky.Uniform("u_forward"), cam.forward.x, cam.forward.y, cam.forward.z);
    const float tanHalf = std::tan(cam.fieldOfView * 3.14159265f / 360.0f);
    // Half the width and height of the view one metre ahead: an aspect of 1.78 at 60 degrees gives
    // about 1.03 by 0.577.
    glUniform2f(sky.Uniform("u_tanHalf"), tanHalf * cam.aspect, tanHalf);
    glUniform4f(sky.Uniform("u_top"), cam.skyTop.r, cam.skyTop.g, cam.skyTop.b, 1);
    glUniform4f(sky.Uniform("u_horizon"), cam.skyHorizon.r, cam.skyHorizon.g, cam.skyHorizon.b, 1);
    glUniform4f(sky.Uniform("u_fogColor"), cam.fogColor.r, cam.fogColor.g, cam.fogColor.b, 1);
    glUniform1i(sky.Uniform("u_fog"), cam.fog ? 1 : 0);
    glBindVertexArray(skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls;
  }

  void DrawShadows(const DrawList& list) {
    const auto shadows = list.shadows();
    if (shadows.empty()) return;
    const CameraView& cam = list.camera();
    Stream(shadowBuffer, shadowCap, shadows.data(), shadows.size_bytes());
    glUseProgram(shadow.id);
    glUniformMatrix4fv(shadow.Uniform("u_viewProjection"), 1, GL_FALSE, cam.viewProjection.m);
    glUniform1f(shadow.Uniform("u_strength"), 0.5f);
    glUniform3f(shadow.Uniform("u_eye"), cam.eye.x, cam.eye.y, cam.eye.z);
    glUniform2f(shadow.Uniform("u_fogRange"), cam.fog ? cam.fogStart : 0.0f, cam.fog ? cam.fogEnd : 0.0f);
    glBindVertexArray(shadowVao);
    // Blobs lie on the ground and would flicker against it at equal depth; the negative offset
    // pulls them slightly towards the eye. It is switched off again so later layers keep their
    // true depth.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(shadows.size()));
    glDisable(GL_POLYGON_OFFSET_FILL);
    ++drawCalls;
  }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

// Needs the context the objects were made in to be current. The zero checks let it clean up after
// an Init that stopped halfway.
GlRenderer::~GlRenderer() {
  Impl& s = *impl_;
  for (GpuMesh& g : s.builtins) Release(g);
  Release(s.figureMesh);
  Release(s.coarseFigureMesh);
  for (auto& [mesh, g] : s.procedural) Release(g);
  const GLuint buffers[] = {s.instanceBuffer, s.figureBuffer,      s.shadowBuffer,    s.particleBuffer,
                            s.ribbonBuffer,   s.ribbonIndexBuffer, s.uiBuffer,        s.quadBuffer,
                            s.skyBuffer,      s.figurePartBuffer,  s.coarsePartBuffer};
  for (GLuint b : buffers)
    if (b) glDeleteBuffers(1, &b);
  const GLuint vaos[] = {s.shadowVao, s.skyVao, s.particleVao, s.ribbonVao, s.uiVao, s.impostorVao};
  for (GLuint v : vaos)
    if (v) glDeleteVertexArrays(1, &v);
  if (s.atlas) glDeleteTextures(1, &s.atlas);
  for (const Program* p : {&s.mesh, &s.figure, &s.impostor, &s.shadow, &s.sky, &s.particle, &s.ribbon, &s.ui})
    if (p->id) glDeleteProgram(p->id);
}

std::string GlRenderer::version() const {
  const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return std::string(v ? v : "?") + " (" + (r ? r : "?") + ")";
}

int GlRenderer::drawCalls() const { return impl_->drawCalls; }

// Returns false with `error` set when there is no context or a program fails to build; whatever
// was made by then is left to the destructor. A font that is not loaded is not a failure.
bool GlRenderer::Init(const std::string& dir, const FontAtlas& font, std::string& error) {
  Impl& s = *impl_;
  // A null version string is how a missing context shows, so this is asked before anything else.
  const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!v) {
    error = "no current OpenGL context";
    return false;
  }
  // ES contexts, WebGL 2 under Emscripten among them, begin their version with "OpenGL ES" and
  // take the shader sources unchanged.
  s.desktop = std::strncmp(v, "OpenGL ES", 9) != 0;
  if (!Link(dir, "mesh", "mesh", s.desktop, s.mesh, error) ||
      !Link(dir, "figure", "mesh", s.desktop, s.figure, error) ||
      !Link(dir, "impostor", "impostor", s.desktop, s.impostor, error) ||
      !Link(dir, "shadow", "shadow", s.desktop, s.shadow, error) || !Link(dir, "sky", "sky", s.desktop, s.sky, error) ||
      !Link(dir, "particle", "particle", s.desktop, s.particle, error) ||
      !Link(dir, "ribbon", "ribbon", s.desktop, s.ribbon, error) || !Link(dir, "ui", "ui", s.desktop, s.ui, error))
    return false;
  s.mu = Impl::UniformsOf(s.mesh);
  s.fu = Impl::UniformsOf(s.figure);
  const Program& ip = s.impostor;
  // Filled by position like the mesh uniforms, so the names must follow the order of the fields.
  s.iu = {ip.Uniform("u_viewProjection"), ip.Uniform("u_right"),    ip.Uniform("u_up"),      ip.Uniform("u_eye"),
          ip.Uniform("u_pixel"),          ip.Uniform("u_lightDir"), ip.Uniform("u_ambient"), ip.Uniform("u_fogColor"),
          ip.Uniform("u_fogRange"),       ip.Uniform("u_shader")};

  for (int i = 0; i < kBuiltinShapeCount; ++i)
    Upload(s.builtins[i], BuiltinMeshes::Build(static_cast<BuiltinShape>(i)));
  UploadFigure(s.figureMesh, s.figurePartBuffer, BuiltinMeshes::BuildFigure());
  UploadFigure(s.coarseFigureMesh, s.coarsePartBuffer, BuiltinMeshes::BuildFigure(true));
  glGenBuffers(1, &s.instanceBuffer);
  glGenBuffers(1, &s.figureBuffer);
  glGenBuffers(1, &s.shadowBuffer);
  glGenBuffers(1, &s.skyBuffer);
  glGenBuffers(1, &s.particleBuffer);
  glGenBuffers(1, &s.ribbonBuffer);
  glGenBuffers(1, &s.ribbonIndexBuffer);
  glGenBuffers(1, &s.uiBuffer);
  glGenBuffers(1, &s.quadBuffer);

  // Particles: a unit quad as a strip, then per-instance position+size and colour.
  glGenVertexArrays(1, &s.particleVao);
  glBindVertexArray(s.particleVao);
  // Corners in strip order: bottom left, bottom right, top left, top right, which makes two
  // triangles from four vertices.
  const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glBindBuffer(GL_ARRAY_BUFFER, s.quadBuffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, s.particleBuffer);
  glEnableVertexAttribArray(1);
  // One attribute of four floats takes the position and the `size` stored right after it; the
  // colour then starts 16 bytes in.
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), reinterpret_cast<void*>(0));
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                        reinterpret_cast<void*>(offsetof(ParticleInstance, color)));
  glVertexAttribDivisor(2, 1);

  // Impostors: the same unit quad, then a FigureInstance per figure (attributes 3..8, pointed at
  // each batch as it is drawn).
  glGenVertexArrays(1, &s.impostorVao);
  glBindVertexArray(s.impostorVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.quadBuffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  for (GLuint a = 3; a <= 8; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }

  // Shadow blobs: the same unit quad, then per-instance centre and radius.
  glGenVertexArrays(1, &s.shadowVao);
  glBindVertexArray(s.shadowVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.quadBuffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, s.shadowBuffer);
  glEnableVertexAttribArray(1);
  // The fourth float is the radius, which directly follows the centre in ShadowBlob.
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowBlob), reinterpret_cast<void*>(0));
  glVertexAttribDivisor(1, 1);

  // The sky: one triangle covering the screen.
  glGenVertexArrays(1, &s.skyVao);
  glBindVertexArray(s.skyVao);
  // The corners reach out to 3 so that the long edge passes through (1, 1) and the square from -1
  // to 1 is fully covered, with no diagonal seam as two triangles would have.
  const float screenTriangle[] = {-1, -1, 3, -1, -1, 3};
  glBindBuffer(GL_ARRAY_BUFFER, s.skyBuffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof screenTriangle, screenTriangle, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

  glGenVertexArrays(1, &s.ribbonVao);
  glBindVertexArray(s.ribbonVao);
  glBindBuffer(GL_ARRAY_BUFFER, s.ribbonBuffer);
  // Stored in the ribbon vertex array, so Draw can refill the index buffer after binding only that
  // array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ribbonIndexBuffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex),
                        reinterpret_cast<void*>(offsetof(RibbonVertex, color)));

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
  // Rows hold one byte per texel without padding; the default alignment of 4 would misread widths
  // that are not a multiple of four.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (font.loaded())
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.width(), font.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.bitmap().data());
  else {
    // A single fully covered texel stands in for the atlas, so the overlay program still has a
    // complete texture to sample.
    const uint8_t white = 255;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &white);
  }
  // No mipmaps are uploaded, and the default minifying filter needs them, so without this the
  // texture would count as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

// Draws one frame into the bound framebuffer. `width` and `height` are its real size, which may
// differ from the screen size the list was laid out for. Meshes named by the list must still be
// alive.
void GlRenderer::Draw(const DrawList& list, int width, int height) {
  Impl& s = *impl_;
  ++s.frame;
  s.drawCalls = 0;
  const CameraView& cam = list.camera();
  glViewport(0, 0, width, height);
  glClearColor(cam.background.r, cam.background.g, cam.background.b, 1);
  // Clearing obeys the depth mask, so depth writing must be on before the clear or old depths
  // would remain.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Sets the state the previous frame's end left otherwise: the overlay turns the depth test off,
  // and blending stays on from the blended layers.
  glEnable(GL_DEPTH_TEST);
  // Less-or-equal lets a fragment exactly at the cleared depth of 1 pass, which the default
  // comparison would reject.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);

  // Comes before every pass, since both the opaque and the blended batches read their offsets from
  // it.
  s.UploadInstances(list);
  glUseProgram(s.mesh.id);
  Impl::SetScene(s.mu, cam);
  s.DrawBatches(list, false);
  glUseProgram(s.figure.id);
  Impl::SetScene(s.fu, cam);
  s.DrawFigures(list, false);
  s.DrawImpostors(list, false, height);

  // The sky fills what the opaque pass left at the far plane.
  glDepthMask(GL_FALSE);
  s.DrawSky(cam);

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Shadows come after the opaque surfaces they darken and before the other blended layers, which
  // then blend over them.
  s.DrawShadows(list);

  const auto ribbons = list.ribbons();
  if (!ribbons.empty()) {
    Stream(s.ribbonBuffer, s.ribbonCap, ribbons.data(), ribbons.size_bytes());
    glUseProgram(s.ribbon.id);
    glUniformMatrix4fv(s.ribbon.Uniform("u_viewProjection"), 1, GL_FALSE, cam.viewProjection.m);
    glBindVertexArray(s.ribbonVao);
    const auto indices = list.ribbonIndices();
    // The index target now means the ribbon index buffer because its vertex array is bound just
    // above; moved before that, the call would act on another array's binding.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    ++s.drawCalls;
  }

  // The light, fog and camera uniforms are still set from the opaque pass, as a program keeps its
  // values while others are in use.
  glUseProgram(s.mesh.id);
  s.DrawBatches(list, true);
  glUseProgram(s.figure.id);
  s.DrawFigures(list, true);
  s.DrawImpostors(list, true, height);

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
    // The overlay covers the scene whatever its depth, and its own order comes from the order of
    // its triangles.
    glDisable(GL_DEPTH_TEST);
    Stream(s.uiBuffer, s.uiCap, overlay.data(), overlay.size_bytes());
    glUseProgram(s.ui.id);
    // The overlay is laid out in the list's screen pixels, which a scaled-down framebuffer
    // (the browser's render scale) draws at its own resolution.
    const Mat4 ortho = Mat4::Ortho(list.screen().x, list.screen().y);
    glUniformMatrix4fv(s.ui.Uniform("u_projection"), 1, GL_FALSE, ortho.m);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.atlas);
    glUniform1i(s.ui.Uniform("u_atlas"), 0);
    glBindVertexArray(s.uiVao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(overlay.size()));
    ++s.drawCalls;
  }
  glBindVertexArray(0);
  // Leaves depth writing on for whatever clears or draws next in this context.
  glDepthMask(GL_TRUE);

  // Procedural meshes not drawn for a while go.
  if (s.frame % 300 == 0)
    for (auto it = s.procedural.begin(); it != s.procedural.end();) {
      // The check runs every 300 frames, so an unused mesh stays between 300 and 599 frames: last
      // drawn in frame 300 it goes at 600, last drawn in frame 301 it goes at 900.
      if (s.frame - it->second.lastUsed < 300) {
        ++it;
        continue;
      }
      Release(it->second);
      // Erasing returns the next entry, so the loop continues without touching the removed one.
      it = s.procedural.erase(it);
    }
}

// Reads the bound framebuffer into `rgba`, resized to four bytes a pixel with the top row first.
// It waits for the drawing to finish, so it is costly within a running frame loop.
void GlRenderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const {
  const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
  std::vector<uint8_t> raw(w * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  rgba.resize(raw.size());
  // OpenGL delivers the bottom row first while pictures start at the top: with three rows, row 0
  // is copied from row 2.
  for (std::size_t y = 0; y < h; ++y) std::memcpy(&rgba[y * w * 4], &raw[(h - 1 - y) * w * 4], w * 4);
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the picture is opaque
}

// Expects the layout ReadPixels makes: four bytes a pixel and no gap between rows. False when the
// file could not be written.
bool GlRenderer::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace vorn
