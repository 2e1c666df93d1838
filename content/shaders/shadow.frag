#version 300 es
precision highp float;
in vec2 v_offset;
in vec3 v_worldPos;
uniform float u_strength;
uniform vec3 u_eye;
uniform vec2 u_fogRange;
out vec4 fragColor;
void main() {
  float d = length(v_offset);
  float alpha = u_strength * (1.0 - smoothstep(0.2, 1.0, d));
  if (u_fogRange.y > u_fogRange.x)
    alpha *= 1.0 - clamp((length(u_eye - v_worldPos) - u_fogRange.x) / (u_fogRange.y - u_fogRange.x), 0.0, 1.0);
  fragColor = vec4(0.0, 0.0, 0.0, alpha);
}
