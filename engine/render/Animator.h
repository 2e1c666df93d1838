#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/SceneComponent.h"

namespace vorn {

/// Skeletal animation driven by named bool parameters. A jointed figure reads the ones its
/// project names (ProjectSettings::figureBools: fall, rise, run again, running); otherwise it
/// runs while it moves.
class Animator : public SceneComponent {
  VORN_COMPONENT(Animator);

 public:
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  /// Playback speed factor.
  float speed = 1;
  struct Parameter {
    std::string name;
    bool value = false;
    double changedAt = 0;  ///< scaled game time of the last change
  };
  const std::vector<Parameter>& parameters() const { return parameters_; }
  /// Game time at which `name` last changed (0 if never).
  double ChangedAt(std::string_view name) const;
  /// Counts changes of the bools (a value switched, a bool added), so a reader can keep what
  /// it read until the count moves.
  uint32_t changes() const { return changes_; }
  /// Counts changes of the bools of every animator in the process: while it stays the same, no
  /// animator's `changes()` has moved (a crowd's draw list then reads none of them).
  static uint64_t changesEverywhere() { return changesEverywhere_; }

 private:
  std::vector<Parameter> parameters_;
  uint32_t changes_ = 0;
  static inline uint64_t changesEverywhere_ = 0;
};

}  // namespace vorn
