/*
 * Stores the bus's subscriptions in one process-wide map from a record type's key to its listeners
 * in subscription order. Adding and removing both check membership first, and an emptied list
 * leaves the map.
 */
#include "toolkit/VornEventManager.h"

#include <algorithm>
#include <unordered_map>

namespace {

using SubscriberMap = std::unordered_map<const void*, std::vector<VornEventListenerBase*>>;

// Created empty on first use and kept for the whole process.
SubscriberMap& SubscribersList() {
  static SubscriberMap _subscribersList;
  return _subscribersList;
}

}  // namespace

std::size_t VornEventManager::SubscribedTypeCount() { return SubscribersList().size(); }

void VornEventManager::AddListenerByKey(TypeKey type, VornEventListenerBase* receiver) {
  if (SubscriptionExists(type, receiver)) {
    return;
  }
  // operator[] creates the empty list when the type has none yet.
  SubscribersList()[type].push_back(receiver);
}

void VornEventManager::RemoveListenerByKey(TypeKey type, VornEventListenerBase* receiver) {
  if (!SubscriptionExists(type, receiver)) {
    return;
  }
  auto& map = SubscribersList();
  const auto entry = map.find(type);
  // Closes the gap by shifting later listeners forward, which keeps their order.
  std::erase(entry->second, receiver);
  if (entry->second.empty()) {
    // This invalidates pointers from FindList, so callers must look the list up again after any
    // change.
    map.erase(entry);
  }
}

const VornEventManager::ListenerList* VornEventManager::FindList(TypeKey type) {
  const auto& map = SubscribersList();
  // Uses find because operator[] would insert an empty list that SubscribedTypeCount would count.
  const auto entry = map.find(type);
  return entry == map.end() ? nullptr : &entry->second;
}

bool VornEventManager::SubscriptionExists(TypeKey type, const VornEventListenerBase* receiver) {
  const ListenerList* list = FindList(type);
  return list != nullptr && std::find(list->begin(), list->end(), receiver) != list->end();
}
