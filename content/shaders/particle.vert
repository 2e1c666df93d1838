#version 300 es
// Camera-facing particle quads: a unit quad per instance, placed and sized per particle.
precision highp float;
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 a_positionSize;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProjection;
uniform vec3 u_cameraRight;
uniform vec3 u_cameraUp;
out vec2 v_corner;
out vec4 v_color;
void main() {
  vec3 world = a_positionSize.xyz + (u_cameraRight * a_corner.x + u_cameraUp * a_corner.y) * a_positionSize.w;
  v_corner = a_corner;
  v_color = a_color;
  gl_Position = u_viewProjection * vec4(world, 1.0);
}
