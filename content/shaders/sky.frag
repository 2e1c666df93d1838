#version 300 es
// A gradient from the horizon colour up to the top colour by the view ray's elevation; near
// the horizon it fades into the fog, so distant ground meets the sky without a seam.
precision highp float;
in vec2 v_ndc;
uniform vec3 u_right;
uniform vec3 u_up;
uniform vec3 u_forward;
uniform vec2 u_tanHalf;
uniform vec4 u_top;
uniform vec4 u_horizon;
uniform vec4 u_fogColor;
uniform int u_fog;
out vec4 fragColor;
void main() {
  vec3 ray = normalize(u_forward + u_right * (v_ndc.x * u_tanHalf.x) + u_up * (v_ndc.y * u_tanHalf.y));
  float t = clamp(ray.y / 0.7, 0.0, 1.0);
  vec3 color = mix(u_horizon.rgb, u_top.rgb, t * (2.0 - t));
  if (u_fog == 1) color = mix(color, u_fogColor.rgb, 1.0 - smoothstep(0.0, 0.12, ray.y));
  fragColor = vec4(color, 1.0);
}
