/*
 * Converts records to and from JSON by running the one Visit template of each record with either a
 * Reader or a Writer. Overload resolution on the member's C++ type picks the conversion, and
 * nested records recurse through ReadObject or WriteObject. ReadIMRecord and WriteIMRecord are the
 * entry points for text. A failure at any depth is passed up through ok, so one bad nested member
 * rejects the whole text.
 */
#pragma once
// Reading and writing the inbox records. A record lists its members once:
//   template <class V> void Visit(V& v) { v("friendID", friendID); v.Derived("x", x()); ... }
// Reading never throws: an absent or null member keeps its default, a member of the wrong
// kind (a number out of range included) makes the record unreadable. Writing keeps the order.
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

using Text = std::optional<std::string>;

namespace imjson {

// Visits one JSON object, held by reference, so the object must outlive the reader. ok only ever
// goes from true to false, and visiting continues after a failure; a record that failed may be
// partly filled and has to be dropped.
struct Reader {
    const nlohmann::json& j;
    bool ok = true;

    const nlohmann::json* Find(const char* name) {
        auto it = j.find(name);
        if (it == j.end() || it->is_null()) return nullptr;
        return &*it;
    }
    void Fail() { ok = false; }

    void operator()(const char* name, Text& v) {
        if (auto* m = Find(name)) { if (m->is_string()) v = m->get<std::string>(); else Fail(); }
    }
    void operator()(const char* name, std::string& v) {
        if (auto* m = Find(name)) { if (m->is_string()) v = m->get<std::string>(); else Fail(); }
    }
    void operator()(const char* name, bool& v) {
        if (auto* m = Find(name)) { if (m->is_boolean()) v = m->get<bool>(); else Fail(); }
    }
    void operator()(const char* name, int& v) {
        auto* m = Find(name);
        if (!m) return;
        // is_number_integer() is also true for unsigned values, so this test must come first. Read
        // as signed, 18446744073709551615 would become -1 and pass the range test below. Here
        // 3000000000 fails because it is above 2147483647, and a fraction such as 1.5 reaches the
        // last branch and fails too.
        if (m->is_number_unsigned()) {
            const auto n = m->get<std::uint64_t>();
            if (n <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) v = static_cast<int>(n); else Fail();
        } else if (m->is_number_integer()) {
            const auto n = m->get<std::int64_t>();
            if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) v = static_cast<int>(n); else Fail();
        } else {
            Fail();
        }
    }
    void operator()(const char* name, double& v) {
        if (auto* m = Find(name)) { if (m->is_number()) v = m->get<double>(); else Fail(); }
    }
    void operator()(const char* name, std::vector<std::string>& v) {
        auto* m = Find(name);
        if (!m) return;
        if (!m->is_array()) return Fail();
        // Filled aside and moved in at the end, so a bad element leaves the member's old list
        // untouched.
        std::vector<std::string> out;
        for (auto& e : *m) {
            if (!e.is_string()) return Fail();
            out.push_back(e.get<std::string>());
        }
        v = std::move(out);
    }
    template <class R>
    void operator()(const char* name, std::vector<R>& v) {
        auto* m = Find(name);
        if (!m) return;
        if (!m->is_array()) return Fail();
        std::vector<R> out;
        for (auto& e : *m) {
            R r;
            // Elements must be JSON objects that fit R; one null or misfit element fails the whole
            // list.
            if (!ReadObject(e, r)) return Fail();
            out.push_back(std::move(r));
        }
        v = std::move(out);
    }
    // An enumeration travels as its number; any 32-bit number is kept as sent.
    template <class E>
        requires std::is_enum_v<E>
    void operator()(const char* name, E& v) {
        // Starts from the current value, so an absent member goes through the int overload
        // unchanged and keeps its default.
        int n = static_cast<int>(v);
        (*this)(name, n);
        if (ok) v = static_cast<E>(n);
    }
    template <class R>
    void operator()(const char* name, std::shared_ptr<R>& v) {
        // Tested before anything is created, so an absent or null member leaves the pointer as it
        // was instead of pointing at an empty record.
        if (!Find(name)) return;
        auto r = std::make_shared<R>();
        (*this)(name, *r);
        if (ok) v = std::move(r);
    }
    template <class R>
    void operator()(const char* name, std::vector<std::shared_ptr<R>>& v) {
        auto* m = Find(name);
        if (!m) return;
        if (!m->is_array()) return Fail();
        std::vector<std::shared_ptr<R>> out;
        out.reserve(m->size());
        for (auto& e : *m) {
            auto r = std::make_shared<R>();
            if (!ReadObject(e, *r)) return Fail();
            out.push_back(std::move(r));
        }
        v = std::move(out);
    }
    template <class R>
    void operator()(const char* name, std::optional<R>& v) {
        // Keeps "not sent" apart from "sent empty": an absent list stays none, while [] gives a
        // list with no elements. Text does not come here, since its own non-template overload
        // wins.
        if (!Find(name)) return;
        R r;
        (*this)(name, r);
        if (ok) v = std::move(r);
    }
    // The fallback for nested records, chosen when no closer overload fits. A member type without
    // an overload, such as float or a 64-bit integer, also lands here and does not compile,
    // because it has no Visit.
    template <class R>
    void operator()(const char* name, R& r) {
        auto* m = Find(name);
        if (!m) return;
        if (!ReadObject(*m, r)) Fail();
    }
    // A derived value is computed from other members, so whatever the JSON holds under that name
    // is ignored.
    template <class T>
    void Derived(const char*, const T&) {}

    template <class R>
    static bool ReadObject(const nlohmann::json& j, R& r) {
        if (!j.is_object()) return false;
        Reader reader{j};
        r.Visit(reader);
        return reader.ok;
    }
};

// Fills an ordered_json, which keeps members in the order Visit names them. An empty optional or
// pointer is written as null rather than left out, so each visited member appears in the output.
struct Writer {
    nlohmann::ordered_json& j;

    void operator()(const char* name, const Text& v) {
        if (v) j[name] = *v; else j[name] = nullptr;
    }
    void operator()(const char* name, const std::string& v) { j[name] = v; }
    void operator()(const char* name, bool v) { j[name] = v; }
    void operator()(const char* name, int v) { j[name] = v; }
    void operator()(const char* name, double v) { j[name] = v; }
    void operator()(const char* name, const std::vector<std::string>& v) { j[name] = v; }
    template <class R>
    void operator()(const char* name, const std::vector<R>& v) {
        // The array is assigned before the loop so that an empty list is written as [] and not as
        // null. The reference stays good because nothing else is added to j meanwhile.
        auto& a = j[name] = nlohmann::ordered_json::array();
        for (auto& r : v) a.push_back(WriteObject(r));
    }
    template <class E>
        requires std::is_enum_v<E>
    void operator()(const char* name, const E& v) { j[name] = static_cast<int>(v); }
    template <class R>
    void operator()(const char* name, const std::shared_ptr<R>& v) {
        if (v) j[name] = WriteObject(*v); else j[name] = nullptr;
    }
    template <class R>
    void operator()(const char* name, const std::vector<std::shared_ptr<R>>& v) {
        auto& a = j[name] = nlohmann::ordered_json::array();
        for (auto& r : v) a.push_back(r ? WriteObject(*r) : nlohmann::ordered_json());
    }
    // More specialised than the optional overload below, which would call WriteObject on a vector,
    // and a vector has no Visit.
    template <class R>
    void operator()(const char* name, const std::optional<std::vector<R>>& v) {
        if (v) (*this)(name, *v); else j[name] = nullptr;
    }
    template <class R>
    void operator()(const char* name, const std::optional<R>& v) {
        if (v) j[name] = WriteObject(*v); else j[name] = nullptr;
    }
    template <class R>
    void operator()(const char* name, const R& r) { j[name] = WriteObject(r); }
    template <class T>
    void Derived(const char* name, const T& v) { (*this)(name, v); }

    template <class R>
    static nlohmann::ordered_json WriteObject(const R& r) {
        // Starting from object() makes a record without members come out as {} and not as null.
        nlohmann::ordered_json j = nlohmann::ordered_json::object();
        Writer w{j};
        const_cast<R&>(r).Visit(w);   // Visit only reads the members for a writer
        return j;
    }
};

} // namespace imjson

// The record read from JSON text; none when the text is not an object fitting R.
template <class R>
std::optional<R> ReadIMRecord(const std::string& text) {
    // The false turns exceptions off, so malformed text comes back as a discarded value.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    R r;
    if (!imjson::Reader::ReadObject(j, r)) return std::nullopt;
    return r;
}

// Compact JSON text in the record's order; bad UTF-8 in a text is replaced.
template <class R>
std::string WriteIMRecord(const R& r) {
    return imjson::Writer::WriteObject(r).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
