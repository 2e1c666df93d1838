#version 300 es
// Rectangles (u < 0) are plain; texts take their coverage from the font atlas.
precision highp float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_atlas;
out vec4 fragColor;
void main() {
  float coverage = v_uv.x < 0.0 ? 1.0 : texture(u_atlas, v_uv).r;
  fragColor = vec4(v_color.rgb, v_color.a * coverage);
}
