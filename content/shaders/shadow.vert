#version 300 es
// Soft shadow blobs: a quad flat on the ground under each figure.
precision highp float;
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 a_blob;
uniform mat4 u_viewProjection;
out vec2 v_offset;
out vec3 v_worldPos;
void main() {
  // Lifted a little so the ground under it does not show through.
  vec3 world = a_blob.xyz + vec3(a_corner.x, 0.0, a_corner.y) * (2.0 * a_blob.w) + vec3(0.0, 0.02, 0.0);
  v_offset = a_corner * 2.0;
  v_worldPos = world;
  gl_Position = u_viewProjection * vec4(world, 1.0);
}
