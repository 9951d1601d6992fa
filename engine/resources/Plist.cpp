// Property-list reading with tinyxml2.
#include "engine/resources/Plist.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace eng {

namespace {
// Reads XML property lists through tinyxml2 into a tree of PlistValue objects that owns copies of
// its text, so it outlives the XML document. load() finds the file and passes its contents to
// parse(), whose recursive walker fills the values. Lookups that miss return one shared empty
// value, so chained lookups need no checks between the steps, and the as... readers then supply
// the caller's fallback. The point and rectangle parsers work apart from the tree, on strings
// taken out of it.
const PlistValue& none() {
    static const PlistValue value;
    return value;
}

std::vector<float> numbersIn(const std::string& text) {
    std::vector<float> out;
    const char* p = text.c_str();
    while (*p) {
        // Only characters that can begin a number are tried; braces, commas and spaces are stepped
        // over. "{{2,3},{10,20}}" gives 2, 3, 10, 20.
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            // A lone sign or dot is not a number and strtof consumes nothing; without this step
            // the loop would stay on it forever.
            if (end == p) {
                ++p;
                continue;
            }
            out.push_back(v);
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}
}  // namespace

const PlistValue& PlistValue::operator[](const std::string& key) const {
    // Uses find, so asking for a missing key adds nothing. Values of other kinds have an empty
    // dict_ and end up at the shared empty value too.
    auto it = dict_.find(key);
    return it == dict_.end() ? none() : it->second;
}

const PlistValue& PlistValue::at(std::size_t index) const {
    return index < array_.size() ? array_[index] : none();
}

std::string PlistValue::asString(const std::string& fallback) const {
    switch (kind_) {
        case Kind::String:
            return text_;
        case Kind::Integer:
        case Kind::Real:
            // Numbers come back as the file wrote them: 1.50 stays "1.50".
            return text_;
        default:
            return fallback;
    }
}

double PlistValue::asReal(double fallback) const {
    switch (kind_) {
        case Kind::Integer:
        case Kind::Real:
            return number_;
        case Kind::Bool:
            return flag_ ? 1 : 0;
        case Kind::String: {
            char* end = nullptr;
            double v = std::strtod(text_.c_str(), &end);
            // Leading digits are enough: "12px" reads as 12, while "abc" consumes nothing and
            // gives the fallback.
            return end != text_.c_str() ? v : fallback;
        }
        default:
            return fallback;
    }
}

int PlistValue::asInt(int fallback) const {
    double v = asReal(fallback);
    // Converting a double outside int's range is undefined in C++, so 3000000000 gives the
    // fallback. Inside the range the cast drops the fraction: 2.9 becomes 2.
    if (v > 2147483647.0 || v < -2147483648.0) return fallback;
    return static_cast<int>(v);
}

bool PlistValue::asBool(bool fallback) const {
    if (kind_ == Kind::Bool) return flag_;
    if (kind_ == Kind::Integer || kind_ == Kind::Real) return number_ != 0;
    // A string always decides the answer: anything but "true" or "1" is false, even with a
    // fallback of true. The fallback serves only empty values, dicts and arrays.
    if (kind_ == Kind::String) return text_ == "true" || text_ == "1";
    return fallback;
}

// The reader needs the value's private fields; it is the value's friend.
PlistValue PlistReader::parse(const std::string& xml, std::string* error) {
    // The document owns the elements and their text, and both vanish when parse returns; the
    // walker therefore copies what it keeps into strings.
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.c_str(), xml.size()) != tinyxml2::XML_SUCCESS) {
        if (error) *error = doc.ErrorStr() ? doc.ErrorStr() : "bad XML";
        return PlistValue();
    }
    const tinyxml2::XMLElement* root = doc.FirstChildElement("plist");
    // Without a plist element, the first element of the document is itself taken as the value, so
    // a bare dict is accepted.
    const tinyxml2::XMLElement* first = root ? root->FirstChildElement() : doc.FirstChildElement();
    if (!first) {
        if (error) *error = "no value";
        return PlistValue();
    }
    // A local struct has the access rights of the function around it, and its static function can
    // call itself.
    struct Walker {
        static PlistValue read(const tinyxml2::XMLElement* e, int depth) {
            PlistValue v;
            // Bounds the recursion on deeply nested input: the root is depth 0, and anything below
            // depth 64 becomes an empty value.
            if (!e || depth > 64) return v;
            const char* n = e->Name();
            const char* t = e->GetText();
            if (std::strcmp(n, "dict") == 0) {
                v.kind_ = PlistValue::Kind::Dict;
                // Walks the keys only and takes the element right after each one as its value. A
                // key with nothing after it ends the dict; of two equal keys, the later value
                // stays.
                for (const tinyxml2::XMLElement* k = e->FirstChildElement("key"); k;
                     k = k->NextSiblingElement("key")) {
                    const tinyxml2::XMLElement* val = k->NextSiblingElement();
                    if (!val) break;
                    v.dict_[k->GetText() ? k->GetText() : ""] = read(val, depth + 1);
                }
            } else if (std::strcmp(n, "array") == 0) {
                v.kind_ = PlistValue::Kind::Array;
                // Elements of unknown type are stored as empty values, so an index still matches
                // the position in the file.
                for (const tinyxml2::XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
                    v.array_.push_back(read(c, depth + 1));
            } else if (std::strcmp(n, "string") == 0) {
                v.kind_ = PlistValue::Kind::String;
                v.text_ = t ? t : "";
            } else if (std::strcmp(n, "integer") == 0 || std::strcmp(n, "real") == 0) {
                // The names were compared in full above, so the first letter is enough to tell
                // integer from real.
                v.kind_ = n[0] == 'i' ? PlistValue::Kind::Integer : PlistValue::Kind::Real;
                // An empty number element reads as 0, both as text and as a value.
                v.text_ = t ? t : "0";
                v.number_ = std::strtod(v.text_.c_str(), nullptr);
            } else if (std::strcmp(n, "true") == 0 || std::strcmp(n, "false") == 0) {
                v.kind_ = PlistValue::Kind::Bool;
                v.flag_ = n[0] == 't';
            }
            // An element matching none of the names leaves with Kind::None, so its readers give
            // their fallbacks.
            return v;
        }
    };
    return Walker::read(first, 0);
}

PlistValue PlistReader::load(const std::string& name) {
    FileUtils& files = FileUtils::getInstance();
    std::string full = files.fullPathForFilename(name);
    if (full.empty()) {
        log("plist %s: file not found", name.c_str());
        return PlistValue();
    }
    std::string error;
    PlistValue v = parse(files.getStringFromFile(full), &error);
    // Both failures end in Kind::None, so callers need only test the kind, as the isDict checks in
    // the two caches do.
    if (v.kind() == PlistValue::Kind::None) log("plist %s: unreadable (%s)", name.c_str(), error.c_str());
    return v;
}

Point parsePoint(const std::string& text) {
    std::vector<float> n = numbersIn(text);
    // Numbers beyond the needed count are ignored; with too few, the partial result is dropped
    // altogether.
    return n.size() >= 2 ? Point(n[0], n[1]) : Point();
}

Rect parseRect(const std::string& text) {
    std::vector<float> n = numbersIn(text);
    return n.size() >= 4 ? Rect(n[0], n[1], n[2], n[3]) : Rect();
}

}  // namespace eng
