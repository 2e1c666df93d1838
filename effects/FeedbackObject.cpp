/*
 * Spawns a copy of each feedback template at this object's position, plays it, and schedules its
 * destruction with a routine timed by the copy's own particle systems.
 */
#include "effects/FeedbackObject.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace VornRunner {

VORN_REGISTER_COMPONENT(FeedbackObject, "")
void FeedbackObject::Reflect(vorn::TypeBuilder<FeedbackObject>& type) {
  type.Field("feedback", &FeedbackObject::feedback);
  type.Method("InstantiateFeedback", &FeedbackObject::InstantiateFeedback);
}

void FeedbackObject::InstantiateFeedback() {
  const vorn::Vec3 at = object().position();
  for (std::size_t i = 0; i < feedback.size(); ++i) {
    VornFeedback* templ = feedback[i].Get();
    if (!templ) continue;
    VornFeedback& copy = templ->SpawnCopy(at);
    copy.Play();
    // A routine needs an active owner, so the removal is scheduled only while this object is in
    // play.
    if (object().activeInHierarchy()) StartRoutine(StartDestroy(copy));
  }
}

vorn::Routine FeedbackObject::StartDestroy(VornFeedback& db) { return DestroyAfter(&db, FindMaximumLifeTime(db)); }

vorn::Routine FeedbackObject::DestroyAfter(vorn::Ref<VornFeedback> copy, float seconds) {
  co_await vorn::WaitSeconds{seconds};
  // The copy may have been destroyed during the wait, hence the checked reference.
  if (VornFeedback* c = copy.Get()) c->object().world().Destroy(c->object());
}

// Empty references are skipped; upper lifetimes of 0.5, 2 and 1.2 give 2 seconds.
float FeedbackObject::FindMaximumLifeTime(const VornFeedback& db) {
  float longest = 0;
  bool first = true;
  for (const auto& system : db.particleSystems) {
    const vorn::ParticleSystem* ps = system.Get();
    if (!ps) continue;
    const float upper = ps->startLifetime.constantMax();
    if (first || upper > longest) longest = upper;
    first = false;
  }
  return longest;
}

}  // namespace VornRunner
