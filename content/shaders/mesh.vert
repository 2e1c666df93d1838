#version 300 es
// Instanced meshes: per-vertex position, normal and uv; per-instance world matrix and colour.
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec3 v_worldPos;
out vec3 v_normal;
out vec3 v_localPos;
out vec2 v_uv;
out vec4 v_color;
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_position, 1.0);
  mat3 m = mat3(model);
  // Inverse-transpose of rotation x scale: divide by the squared axis scales.
  vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  v_normal = m * (a_normal / max(s2, vec3(1e-8)));
  v_worldPos = world.xyz;
  v_localPos = a_position;
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_viewProjection * world;
}
