#include "engine/core/EventLog.h"

#include "engine/scene/World.h"

namespace vorn {

void EventLog::Add(std::string_view kind, nlohmann::json fields) {
  nlohmann::json record = nlohmann::json::object();
  if (World* world = World::CurrentOrNull()) {
    record["frame"] = world->time().frameCount;
    record["time"] = world->time().time;
  } else {
    record["frame"] = 0;
    record["time"] = 0.0;
  }
  record["kind"] = kind;
  for (auto& [key, value] : fields.items()) record[key] = std::move(value);
  records_.push_back(std::move(record));
}

std::vector<nlohmann::json> EventLog::OfKind(std::string_view kind) const {
  std::vector<nlohmann::json> out;
  for (const auto& r : records_)
    if (r["kind"] == kind) out.push_back(r);
  return out;
}

bool EventLog::HasLog(std::string_view message, std::string_view level) const {
  for (const auto& r : records_) {
    if (r["kind"] != "log" || r["message"] != message) continue;
    if (level.empty() || r["level"] == level) return true;
  }
  return false;
}

std::string EventLog::ToJsonLines() const {
  std::string out;
  for (const auto& r : records_) {
    out += r.dump();
    out += '\n';
  }
  return out;
}

}  // namespace vorn
