#pragma once
#include <vector>

#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/UIElements.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"
#include "touch/MobileControls.h"

namespace VornRunner {

/// Measures the runner's trail every frame, shrinks the board effect under the runner as the
/// trail grows, and turns the trail into two rows of pooled clone runners when it reaches
/// `maxTrailLength`, when the finger lifts (SwipeControl) or when the touch source reports a
/// lifted finger. After a release the trail stays off until EnableTrail.
class LineController : public vorn::SceneComponent {
  VORN_COMPONENT(LineController);

 public:
  static constexpr int MAX_POSITIONS = 500;

  /// The enemy side's spawner: its releases do not vibrate.
  bool enemy = false;
  /// Touch source whose EndedTouch releases clones; may be empty.
  vorn::Ref<MobileControls> mobileControls;
  /// Effect under the runner whose start size shows the remaining trail budget.
  vorn::Ref<vorn::ParticleSystem> board;
  /// The board's full start size.
  float boardStartSize = 1.2f;
  /// Shows the "+" counter after a release.
  vorn::Ref<vorn::SceneObject> cloneDisplay;
  /// Found in cloneDisplay at the first tick.
  vorn::Ref<vorn::UIText> cloneDisplayText;
  /// Current trail length, metres; 0 after a release.
  float lineLength = 0;
  /// Clones per row.
  int numberOfClones = 6;
  vorn::Rgba activeColor;
  vorn::Rgba deActiveColor;
  /// The runner's material, recoloured for every renderer that shares it.
  vorn::MaterialPtr playerMaterial;
  /// Draw from the ally clone pool (true) or the enemy clone pool (false).
  bool isClone = true;
  /// Trail length that releases by itself; also scales the board and the clone spacing.
  float maxTrailLength = 10;

  LineController();

  void OnCreate() override;
  void OnFirstTick() override;
  void OnFrame() override;

  /// Measures the trail, updates the board, releases when long enough.
  void CheckLength();
  /// Releases clones along the trail; nothing while already spent.
  void SpawnClones();
  /// Switches the trail on again (the board at full size, the active colour, the renderer 0.2 s
  /// later).
  void EnableTrail();
  /// The routine EnableTrail starts.
  vorn::Routine EnableTrailRenderer();

  bool spent() const { return spawn; }
  int recordedPositions() const { return numberOfPositions; }
  const std::vector<vorn::Vec3>& recorded() const { return TrailRecorded; }

 private:
  /// Places one clone per step along the recorded points; returns how many it placed.
  int PlaceRow(int step, bool secondRow);

  bool spawn = false;
  int numberOfPositions = 0;
  /// MAX_POSITIONS points, allocated at construction and refilled in place.
  std::vector<vorn::Vec3> TrailRecorded;
  vorn::Ref<vorn::TrailRenderer> trailRenderer;
};

}  // namespace VornRunner
