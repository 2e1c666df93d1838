#version 300 es
// Surfaces: 0 lit (the sun's direction and ambient share), 1 unlit, 2 shield (rim glow and a ripple from _HitPosition / _HitTime).
// Stripes: a procedural stripe texture scrolled by _MainTex's offset.
precision highp float;
in vec3 v_worldPos;
in vec3 v_normal;
in vec3 v_localPos;
in vec2 v_uv;
in vec4 v_color;
uniform int u_shader;
uniform int u_stripes;
uniform vec2 u_texOffset;
uniform vec4 u_hitPosition;
uniform float u_hitTime;
uniform vec3 u_eye;
uniform vec3 u_lightDir;
uniform float u_ambient;
uniform vec4 u_fogColor;
uniform vec2 u_fogRange;
out vec4 fragColor;
void main() {
  vec4 base = v_color;
  if (u_stripes == 1) {
    float s = fract((v_uv.y + u_texOffset.y) * 4.0);
    base.rgb *= s < 0.5 ? 1.0 : 0.7;
  }
  vec3 toEye = u_eye - v_worldPos;
  vec3 viewDir = normalize(toEye);
  vec3 n = normalize(v_normal);
  if (dot(n, viewDir) < 0.0) n = -n;
  vec3 color = base.rgb;
  float alpha = base.a;
  if (u_shader != 1) {
    // Faces turned away from the light get the ambient share, faces turned to it all of it.
    float diffuse = max(dot(n, -u_lightDir), 0.0);
    color = base.rgb * (u_ambient + (1.0 - u_ambient) * diffuse);
  }
  if (u_shader == 2) {
    float rim = pow(1.0 - abs(dot(n, viewDir)), 2.0);
    float h = clamp(u_hitTime / 500.0, 0.0, 1.0);
    float ring = 0.0;
    if (h > 0.0) {
      float radius = (1.0 - h) * 1.2;
      float d = distance(v_localPos, u_hitPosition.xyz);
      ring = exp(-pow((d - radius) * 12.0, 2.0)) * h;
    }
    color = base.rgb * (0.6 + 0.8 * rim) + vec3(ring);
    alpha = clamp(base.a * (0.35 + 0.65 * rim) + ring, 0.0, 1.0);
  }
  // Linear fog, off while its range is empty.
  float fog = 0.0;
  if (u_fogRange.y > u_fogRange.x) fog = clamp((length(toEye) - u_fogRange.x) / (u_fogRange.y - u_fogRange.x), 0.0, 1.0);
  fragColor = vec4(mix(color, u_fogColor.rgb, fog), alpha);
}
