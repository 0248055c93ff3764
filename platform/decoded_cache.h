#pragma once
// What a decoder made of some bytes, kept by those bytes: test runs start the game again and again
// on the same data, and decoding it (pictures, sounds) was most of each start. Decoding is a pure
// function of the bytes, so what was made of the very same bytes before stands for decoding them
// again. Off until a test turns it on; failures are never kept.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace platform {

template <class Value>
class DecodedCache {
public:
    // At most about `maxBytes` of values (as the keeper counts them); the oldest go first.
    explicit DecodedCache(size_t maxBytes) : maxBytes_(maxBytes) {}

    void Enable(bool on) {
        std::lock_guard<std::mutex> lock(mutex_);
        enabled_ = on;
    }
    bool Enabled() {
        std::lock_guard<std::mutex> lock(mutex_);
        return enabled_;
    }

    // Hands the value made of exactly these bytes to `use`; false (and `use` not called) when none
    // is kept or the cache is off.
    bool Find(const uint8_t* data, size_t size, const std::function<void(const Value&)>& use) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!enabled_ || !data) return false;
        const auto it = values_.find(std::string(reinterpret_cast<const char*>(data), size));
        if (it == values_.end()) return false;
        use(it->second.value);
        return true;
    }

    // Keeps what was made of the bytes, `bytes` large.
    void Keep(const uint8_t* data, size_t size, Value value, size_t bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!enabled_ || !data || bytes > maxBytes_) return;
        std::string key(reinterpret_cast<const char*>(data), size);
        if (values_.count(key)) return;
        while (!order_.empty() && used_ + bytes > maxBytes_) {
            const auto oldest = values_.find(order_.front());
            used_ -= oldest->second.bytes;
            values_.erase(oldest);
            order_.pop_front();
        }
        used_ += bytes;
        order_.push_back(key);
        values_.emplace(std::move(key), Entry{std::move(value), bytes});
    }

private:
    struct Entry {
        Value value;
        size_t bytes;
    };
    std::mutex mutex_;
    bool enabled_ = false;
    size_t maxBytes_;
    size_t used_ = 0;
    std::unordered_map<std::string, Entry> values_;
    std::deque<std::string> order_;  // the keys, oldest first
};

}  // namespace platform
