#pragma once

#include <concepts>
#include <cstddef>
#include <type_traits>
#include <vector>

// The toolkit's event bus: any code raises a typed event record and the bus
// delivers it, synchronously and in subscription order, to every listener that
// subscribed to that record type.
//
// Event records are plain value types; the static type of the record is the key.
// The bus holds non-owning pointers to its listeners and never removes one by
// itself: a listener must unsubscribe before it is destroyed.
//
// Main thread only; the bus takes no locks.

/// What the bus accepts as an event record: a copyable, non-polymorphic value type.
template <class T>
concept VornEventRecord = std::is_object_v<T> && std::copyable<T> && !std::is_polymorphic_v<T> &&
                          !std::is_pointer_v<T> && !std::is_volatile_v<T>;

/// Marker base of every listener; the element type of the subscriber lists.
class VornEventListenerBase {
 public:
  virtual ~VornEventListenerBase() = default;

 protected:
  VornEventListenerBase() = default;
  VornEventListenerBase(const VornEventListenerBase&) = default;
  VornEventListenerBase& operator=(const VornEventListenerBase&) = default;
};

/// A listener for one record type. A class may listen to several record types by
/// deriving from several VornEventListener<T> (not virtually).
template <VornEventRecord T>
class VornEventListener : public VornEventListenerBase {
 public:
  /// Called once per delivered event with the listener's own copy of the record.
  virtual void onVornEvent(T eventType) = 0;
};

/// Static service; it has no instances.
///
/// Subscription rules:
/// - AddListener of a listener that is already subscribed to that record type does
///   nothing: a listener stands in a type's list at most once and is called once
///   per event.
/// - RemoveListener takes the listener out of the type's list (so, by the rule
///   above, its one entry; should it ever stand there more than once, every entry
///   goes). When the list becomes empty it is dropped from the map, so the type
///   is unsubscribed again. Removing a listener that is not subscribed does
///   nothing.
///
/// Delivery (TriggerEvent) walks the list with an index and reads the list's
/// current length before every step. Therefore:
/// - a listener subscribed during delivery is appended and reached in the same pass;
/// - a listener that unsubscribes itself (or an earlier one) during delivery makes
///   the entry right after it be skipped in that pass;
/// - a later entry unsubscribed during delivery is not called in that pass.
class VornEventManager {
 public:
  VornEventManager() = delete;

  /// Subscribes `listener` to records of type VornEvent.
  template <VornEventRecord VornEvent>
  static void AddListener(VornEventListener<VornEvent>& listener) {
    AddListenerByKey(KeyOf<VornEvent>(), &static_cast<VornEventListenerBase&>(listener));
  }

  /// Unsubscribes `listener` from records of type VornEvent.
  template <VornEventRecord VornEvent>
  static void RemoveListener(VornEventListener<VornEvent>& listener) {
    RemoveListenerByKey(KeyOf<VornEvent>(), &static_cast<VornEventListenerBase&>(listener));
  }

  /// Delivers a copy of `newEvent` to every subscriber of VornEvent, in list
  /// order, before returning.
  template <VornEventRecord VornEvent>
  static void TriggerEvent(VornEvent newEvent) {
    const TypeKey key = KeyOf<VornEvent>();
    for (std::size_t i = 0;; ++i) {
      // Looked up again at every step: listeners may change the list, or
      // drop it, while they are being called.
      const ListenerList* list = FindList(key);
      if (list == nullptr || i >= list->size()) {
        return;
      }
      auto* listener = static_cast<VornEventListener<VornEvent>*>((*list)[i]);
      listener->onVornEvent(newEvent);
    }
  }

  /// Diagnostics: the number of listeners subscribed to VornEvent.
  template <VornEventRecord VornEvent>
  static std::size_t ListenerCount() {
    const ListenerList* list = FindList(KeyOf<VornEvent>());
    return list == nullptr ? 0 : list->size();
  }

  /// Diagnostics: the number of record types that have a subscriber list.
  static std::size_t SubscribedTypeCount();

 private:
  using TypeKey = const void*;
  using ListenerList = std::vector<VornEventListenerBase*>;

  /// One object per record type; its address is the type's key. Not const, so
  /// no tool chain may fold the tags of two types into one object.
  template <class T>
  static inline char TypeTag = 0;

  template <class T>
  static TypeKey KeyOf() {
    return &TypeTag<T>;
  }

  static void AddListenerByKey(TypeKey type, VornEventListenerBase* receiver);
  static void RemoveListenerByKey(TypeKey type, VornEventListenerBase* receiver);
  static const ListenerList* FindList(TypeKey type);

  /// True when `type` has a list and `receiver` stands in it.
  static bool SubscriptionExists(TypeKey type, const VornEventListenerBase* receiver);
};
