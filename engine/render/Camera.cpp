/*
 * Registers the two camera components and ties the name of each setting to its member through a
 * chain of Field calls.
 */
#include "engine/render/Camera.h"

#include "engine/render/RenderFields.h"

namespace vorn {

VORN_REGISTER_COMPONENT(Camera, "")
void Camera::Reflect(TypeBuilder<Camera>& type) {
  // Names and members are paired by hand, so a setting added to the class needs its own entry
  // here.
  type.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("skyTopColor", &Camera::skyTopColor)
      .Field("skyHorizonColor", &Camera::skyHorizonColor)
      .Field("fogColor", &Camera::fogColor)
      .Field("fogStart", &Camera::fogStart)
      .Field("fogEnd", &Camera::fogEnd)
      .Field("lightDirection", &Camera::lightDirection)
      .Field("ambient", &Camera::ambient);
}

VORN_REGISTER_COMPONENT(VirtualCamera, "")
void VirtualCamera::Reflect(TypeBuilder<VirtualCamera>& type) {
  // The gains are listed whatever hasNoise says; only GetNoise hides them.
  type.Field("noise", &VirtualCamera::noise)
      .Field("hasNoise", &VirtualCamera::hasNoise)
      .Field("noiseAmplitude", &VirtualCamera::noiseAmplitude)
      .Field("noiseFrequency", &VirtualCamera::noiseFrequency);
}

}  // namespace vorn
