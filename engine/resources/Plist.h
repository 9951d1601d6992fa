// A reader of XML property lists (the sprite-sheet, animation and particle files).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

// One value of a property list. Reading a missing key or a value of another kind gives the
// default, so a damaged file yields defaults rather than a crash.
class PlistValue {
public:
    enum class Kind { None, Dict, Array, String, Integer, Real, Bool };

    Kind kind() const { return kind_; }
    bool isDict() const { return kind_ == Kind::Dict; }

    const PlistValue& operator[](const std::string& key) const;
    const PlistValue& at(std::size_t index) const;
    bool has(const std::string& key) const { return dict_.count(key) > 0; }
    const std::map<std::string, PlistValue>& dict() const { return dict_; }
    const std::vector<PlistValue>& array() const { return array_; }

    std::string asString(const std::string& fallback = "") const;
    // Strings holding numbers are read as numbers too.
    double asReal(double fallback = 0) const;
    int asInt(int fallback = 0) const;
    bool asBool(bool fallback = false) const;

    PlistValue() = default;

private:
    friend class PlistReader;
    Kind kind_ = Kind::None;
    std::map<std::string, PlistValue> dict_;
    std::vector<PlistValue> array_;
    std::string text_;
    double number_ = 0;
    bool flag_ = false;
};

class PlistReader {
public:
    // The root value; Kind::None and `error` set when the text is not a property list.
    static PlistValue parse(const std::string& xml, std::string* error = nullptr);
    // Through FileUtils; Kind::None (and a log line) when the file is missing or broken.
    static PlistValue load(const std::string& name);
};

// "{x,y}" and "{{x,y},{w,h}}" as sprite-sheet files write them; zeros when malformed.
Point parsePoint(const std::string& text);
Rect parseRect(const std::string& text);

}  // namespace eng
