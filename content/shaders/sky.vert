#version 300 es
// The sky: one triangle over the whole screen just inside the far plane (exactly on it some
// drivers clip), behind everything drawn.
precision highp float;
layout(location = 0) in vec2 a_corner;
out vec2 v_ndc;
void main() {
  v_ndc = a_corner;
  gl_Position = vec4(a_corner, 0.999999, 1.0);
}
