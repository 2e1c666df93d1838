#version 300 es
// A far figure as one camera-facing quad: the joints of its pose (as figure.vert and
// RunnerFigure::Build place them) are projected onto the view plane through its feet, the quad
// is stretched over them, and impostor.frag fills the limbs, body and head between the joints.
// Keep the pose in step with figure.vert.
precision highp float;
layout(location = 0) in vec2 a_corner;
layout(location = 3) in vec4 a_positionPhase;
layout(location = 4) in vec4 a_scaleRun;
layout(location = 5) in vec4 a_rotation;
layout(location = 6) in vec4 a_color;
layout(location = 7) in uint a_action;
layout(location = 8) in float a_progress;
uniform mat4 u_viewProjection;
uniform vec3 u_right;
uniform vec3 u_up;
uniform vec3 u_eye;
// Metres a pixel spans per metre of distance.
uniform float u_pixel;
uniform vec3 u_lightDir;
uniform vec2 u_fogRange;
// Where this fragment lies in the view plane, metres from the feet along u_right and u_up.
out vec2 v_plane;
// The joints in the same plane, two to a vector: body bottom and top, head, then hip, knee and
// foot of each leg, then shoulder, elbow and hand of each arm.
flat out vec4 v_joints[8];
// Body, head and limb radii (metres), and the thinnest a part is drawn (half a pixel).
flat out vec4 v_radii;
// The light along u_right, u_up and toward the eye, and the fog share.
flat out vec4 v_light;
flat out vec4 v_color;

const float kDegrees = 0.017453293;
const float kHipY = 0.92;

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

// The far end of a limb segment hanging from `joint`, swung forward by `swing` degrees.
vec3 End(vec3 joint, float swing, float len) {
  float a = (180.0 - swing) * kDegrees;
  return joint + vec3(0.0, cos(a), sin(a)) * len;
}

mat3 g_rootTurn;
vec3 g_rootShift;

// A point of the figure's own space in the view plane, metres from the feet.
vec2 Plane(vec3 p) {
  vec3 w = Rotate(a_rotation, a_scaleRun.xyz * (g_rootTurn * p + g_rootShift));
  return vec2(dot(w, u_right), dot(w, u_up));
}

void main() {
  float down = 0.0;
  if (a_action == 2u) down = Ease(a_progress);
  if (a_action == 3u) down = 1.0 - Ease(a_progress);
  float run = a_action <= 1u ? a_scaleRun.w : 0.0;
  float s = sin(a_positionPhase.w);
  float c = cos(a_positionPhase.w);
  float bob = run * 0.05 * abs(c);
  g_rootTurn = TurnX(-90.0 * down);
  g_rootShift = vec3(0.0, bob + down * 0.12, -down * 0.05);
  float lean = run * 12.0;
  mat3 leanTurn = TurnX(lean);
  vec3 hip = vec3(0.0, kHipY, 0.0);

  // The body is a box, wider than deep: as wide as it shows from where the eye is.
  float size = (abs(a_scaleRun.x) + abs(a_scaleRun.y) + abs(a_scaleRun.z)) / 3.0;
  vec3 figureRight = Rotate(a_rotation, vec3(1.0, 0.0, 0.0));
  float across = abs(dot(figureRight, u_right));
  float body = mix(0.11, 0.19, across);
  vec2 joints[15];
  joints[0] = Plane(hip + leanTurn * vec3(0.0, body, 0.0));
  joints[1] = Plane(hip + leanTurn * vec3(0.0, 0.6 - body, 0.0));
  joints[2] = Plane(hip + leanTurn * vec3(0.0, 0.76, 0.0));
  for (int side = 0; side < 2; ++side) {
    float sign = side == 0 ? 1.0 : -1.0;
    float thigh = run * 38.0 * s * sign + down * 15.0 * sign;
    float knee = run * (15.0 + 55.0 * max(0.0, sign * c)) + 5.0;
    vec3 joint = vec3(0.1 * sign, kHipY, 0.0);
    vec3 kneePos = End(joint, thigh, 0.46);
    joints[3 + side * 3] = Plane(joint);
    joints[4 + side * 3] = Plane(kneePos);
    joints[5 + side * 3] = Plane(End(kneePos, thigh - knee, 0.46));
  }
  for (int side = 0; side < 2; ++side) {
    float sign = side == 0 ? 1.0 : -1.0;
    float upper = -run * 40.0 * s * sign + down * 30.0 + lean;
    vec3 shoulder = hip + leanTurn * vec3(0.26 * sign, 0.55, 0.0);
    vec3 elbow = End(shoulder, upper, 0.3);
    joints[9 + side * 3] = Plane(shoulder);
    joints[10 + side * 3] = Plane(elbow);
    joints[11 + side * 3] = Plane(End(elbow, upper + 10.0 + run * 70.0, 0.28));
  }

  vec3 toEye = u_eye - a_positionPhase.xyz;
  float distance = length(toEye);
  float thinnest = 0.5 * u_pixel * distance;
  v_radii = vec4(max(body * size, thinnest), max(0.15 * size, thinnest), size, thinnest);

  vec2 lo = joints[0], hi = joints[0];
  for (int i = 1; i < 15; ++i) {
    lo = min(lo, joints[i]);
    hi = max(hi, joints[i]);
  }
  float margin = max(0.2 * size, thinnest) + thinnest;
  lo -= vec2(margin);
  hi += vec2(margin);
  v_joints[0] = vec4(joints[0], joints[1]);
  v_joints[1] = vec4(joints[2], joints[3]);
  v_joints[2] = vec4(joints[4], joints[5]);
  v_joints[3] = vec4(joints[6], joints[7]);
  v_joints[4] = vec4(joints[8], joints[9]);
  v_joints[5] = vec4(joints[10], joints[11]);
  v_joints[6] = vec4(joints[12], joints[13]);
  v_joints[7] = vec4(joints[14], 0.0, 0.0);

  vec3 eyeward = distance > 0.0 ? toEye / distance : vec3(0.0, 0.0, -1.0);
  float fog = 0.0;
  if (u_fogRange.y > u_fogRange.x) fog = clamp((distance - u_fogRange.x) / (u_fogRange.y - u_fogRange.x), 0.0, 1.0);
  v_light = vec4(dot(u_right, -u_lightDir), dot(u_up, -u_lightDir), dot(eyeward, -u_lightDir), fog);
  v_color = a_color;

  v_plane = mix(lo, hi, a_corner + 0.5);
  vec3 world = a_positionPhase.xyz + u_right * v_plane.x + u_up * v_plane.y;
  gl_Position = u_viewProjection * vec4(world, 1.0);
}
