#version 300 es
// The runner figure posed here, one instance per figure: each vertex belongs to one body part
// (a unit box, sphere or capsule) and is placed where RunnerFigure::Build puts that part for
// the instance's action, run cycle and blend. Keep the two in step.
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in float a_part;
layout(location = 3) in vec4 a_positionPhase;
layout(location = 4) in vec4 a_scaleRun;
layout(location = 5) in vec4 a_rotation;
layout(location = 6) in vec4 a_color;
layout(location = 7) in uint a_action;
layout(location = 8) in float a_progress;
uniform mat4 u_viewProjection;
out vec3 v_worldPos;
out vec3 v_normal;
out vec3 v_localPos;
out vec2 v_uv;
out vec4 v_color;

const float kDegrees = 0.017453293;
const float kHipY = 0.92;

// Rotation about the figure's x axis (positive tips +y toward +z).
mat3 TurnX(float degrees) {
  float a = degrees * kDegrees;
  float c = cos(a), s = sin(a);
  return mat3(1.0, 0.0, 0.0, 0.0, c, s, 0.0, -s, c);
}

vec3 Rotate(vec4 q, vec3 v) {
  vec3 t = 2.0 * cross(q.xyz, v);
  return v + q.w * t + cross(q.xyz, t);
}

float Ease(float t) {
  t = clamp(t, 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// A limb segment hanging from `joint`, swung forward by `swing` degrees: its basis, centre
// and far end.
void Segment(vec3 joint, float swing, float len, float thickness, out mat3 basis, out vec3 centre, out vec3 end) {
  float a = (180.0 - swing) * kDegrees;
  float c = cos(a), s = sin(a);
  vec3 dir = vec3(0.0, c, s);
  centre = joint + dir * (len * 0.5);
  basis = mat3(thickness, 0.0, 0.0, 0.0, c * len * 0.5, s * len * 0.5, 0.0, -s * thickness, c * thickness);
  end = joint + dir * len;
}

void main() {
  int part = int(a_part + 0.5);
  float down = 0.0;
  if (a_action == 2u) down = Ease(a_progress);
  if (a_action == 3u) down = 1.0 - Ease(a_progress);
  float run = a_action <= 1u ? a_scaleRun.w : 0.0;
  float s = sin(a_positionPhase.w);
  float c = cos(a_positionPhase.w);
  float bob = run * 0.05 * abs(c);
  // Tip over backwards about the heels, lifting by the body's half depth as it lands.
  mat3 rootTurn = TurnX(-90.0 * down);
  vec3 rootShift = vec3(0.0, bob + down * 0.12, -down * 0.05);

  float lean = run * 12.0;
  mat3 leanTurn = TurnX(lean);
  vec3 hip = vec3(0.0, kHipY, 0.0);
  mat3 basis;
  vec3 centre;
  vec3 end;
  float lighten = 0.0;
  if (part == 0) {
    basis = leanTurn * mat3(0.38, 0.0, 0.0, 0.0, 0.6, 0.0, 0.0, 0.0, 0.22);
    centre = hip + leanTurn * vec3(0.0, 0.3, 0.0);
  } else if (part == 1) {
    basis = leanTurn * mat3(0.3);
    centre = hip + leanTurn * vec3(0.0, 0.76, 0.0);
    lighten = 0.35;
  } else if (part < 6) {
    // Legs: thighs swing in opposition, knees bend most while the foot swings through.
    float sign = part < 4 ? 1.0 : -1.0;
    float thigh = run * 38.0 * s * sign + down * 15.0 * sign;
    Segment(vec3(0.1 * sign, kHipY, 0.0), thigh, 0.46, 0.15, basis, centre, end);
    if (part == 3 || part == 5) {
      float knee = run * (15.0 + 55.0 * max(0.0, sign * c)) + 5.0;
      Segment(end, thigh - knee, 0.46, 0.13, basis, centre, end);
    }
  } else {
    // Arms swing against the legs, elbows bent.
    float sign = part < 8 ? 1.0 : -1.0;
    float upper = -run * 40.0 * s * sign + down * 30.0 + lean;
    vec3 shoulder = hip + leanTurn * vec3(0.26 * sign, 0.55, 0.0);
    Segment(shoulder, upper, 0.3, 0.11, basis, centre, end);
    if (part == 7 || part == 9) Segment(end, upper + 10.0 + run * 70.0, 0.28, 0.1, basis, centre, end);
  }

  vec3 figurePos = rootTurn * (basis * a_position + centre) + rootShift;
  vec3 world = a_positionPhase.xyz + Rotate(a_rotation, a_scaleRun.xyz * figurePos);
  // Inverse-transpose of each rotation x scale step: divide by the squared scales.
  vec3 s2 = vec3(dot(basis[0], basis[0]), dot(basis[1], basis[1]), dot(basis[2], basis[2]));
  vec3 n = rootTurn * (basis * (a_normal / max(s2, vec3(1e-8))));
  v_normal = Rotate(a_rotation, n / max(abs(a_scaleRun.xyz), vec3(1e-6)));
  v_worldPos = world;
  v_localPos = figurePos;
  v_uv = vec2(0.0);
  v_color = vec4(mix(a_color.rgb, vec3(1.0), lighten), a_color.a);
  gl_Position = u_viewProjection * vec4(world, 1.0);
}
