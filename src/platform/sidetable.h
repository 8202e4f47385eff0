#pragma once

#include <QHash>
#include <optional>

namespace kp {

/// A value that few of many objects have, kept beside them instead of in each of them: found
/// by the object's address. An object drops its value before it goes. A table that stays
/// empty costs each lookup one test.
template <class Owner, class Value>
class SideTable {
public:
    std::optional<Value> Find(const Owner* owner) const {
        if (values_.isEmpty()) return std::nullopt;
        const auto found = values_.constFind(owner);
        if (found == values_.cend()) return std::nullopt;
        return *found;
    }
    void Set(const Owner* owner, const Value& value) { values_.insert(owner, value); }
    /// Sets the value, or drops it for none.
    void Set(const Owner* owner, const std::optional<Value>& value) {
        if (value)
            Set(owner, *value);
        else
            Drop(owner);
    }
    void Drop(const Owner* owner) {
        if (!values_.isEmpty()) values_.remove(owner);
    }

private:
    QHash<const Owner*, Value> values_;
};

}  // namespace kp
