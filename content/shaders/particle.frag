#version 300 es
precision highp float;
in vec2 v_corner;
in vec4 v_color;
out vec4 fragColor;
void main() {
  float r = length(v_corner) * 2.0;
  float a = v_color.a * (1.0 - smoothstep(0.55, 1.0, r));
  if (a <= 0.003) discard;
  fragColor = vec4(v_color.rgb, a);
}
