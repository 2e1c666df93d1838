#version 300 es
// A far figure's outline: round-ended limbs between the joints impostor.vert projected, a body
// and a head, lit as if rounded toward the eye, the head a little lighter; outside them nothing.
precision highp float;
in vec2 v_plane;
flat in vec4 v_joints[8];
flat in vec4 v_radii;
flat in vec4 v_light;
flat in vec4 v_color;
uniform int u_shader;
uniform float u_ambient;
uniform vec4 u_fogColor;
out vec4 fragColor;

float g_best;
vec2 g_across;
float g_radius;
bool g_head;

// Keeps the part nearest the fragment: how far inside it is and which way its surface faces.
void Part(vec2 a, vec2 b, float radius, bool head) {
  vec2 pa = v_plane - a, ba = b - a;
  float h = clamp(dot(pa, ba) / max(dot(ba, ba), 1e-12), 0.0, 1.0);
  vec2 off = pa - ba * h;
  float d = length(off) - radius;
  if (d < g_best) {
    g_best = d;
    g_across = off;
    g_radius = radius;
    g_head = head;
  }
}

void main() {
  float k = v_radii.z, thinnest = v_radii.w;
  float thigh = max(0.075 * k, thinnest), shin = max(0.065 * k, thinnest);
  float upper = max(0.055 * k, thinnest), fore = max(0.05 * k, thinnest);
  g_best = 1e9;
  Part(v_joints[0].xy, v_joints[0].zw, v_radii.x, false);
  Part(v_joints[1].xy, v_joints[1].xy, v_radii.y, true);
  Part(v_joints[1].zw, v_joints[2].xy, thigh, false);
  Part(v_joints[2].xy, v_joints[2].zw, shin, false);
  Part(v_joints[3].xy, v_joints[3].zw, thigh, false);
  Part(v_joints[3].zw, v_joints[4].xy, shin, false);
  Part(v_joints[4].zw, v_joints[5].xy, upper, false);
  Part(v_joints[5].xy, v_joints[5].zw, fore, false);
  Part(v_joints[6].xy, v_joints[6].zw, upper, false);
  Part(v_joints[6].zw, v_joints[7].xy, fore, false);
  if (g_best > 0.0) discard;

  vec3 base = g_head ? mix(v_color.rgb, vec3(1.0), 0.35) : v_color.rgb;
  vec3 color = base;
  if (u_shader != 1) {
    vec2 o = g_across / max(g_radius, 1e-6);
    float facing = sqrt(max(0.0, 1.0 - dot(o, o)));
    float diffuse = max(o.x * v_light.x + o.y * v_light.y + facing * v_light.z, 0.0);
    color = base * (u_ambient + (1.0 - u_ambient) * diffuse);
  }
  fragColor = vec4(mix(color, u_fogColor.rgb, v_light.w), v_color.a);
}
