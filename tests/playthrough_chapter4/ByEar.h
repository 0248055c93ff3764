#pragma once
// What a player hears of the game's mix, worked out as an ear would: which tone sounds loudest, and
// the notes of a tune one after another. The mix is the runner's (cGameRunner::TakeHeardSound):
// interleaved 16-bit stereo at the mixer's rate. Nothing here knows the game's sounds or tables.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/sound_mixer.h"

namespace chapter4play {

class cEar {
public:
    static constexpr int kRate = platform::snd::kOutputRate;
    // A tenth of a second, with a window that tells tones a few hertz apart.
    static constexpr size_t kWindow = 4096;
    static constexpr size_t kHop = kRate / 100;

    // One channel of the mix: the two sides averaged.
    static std::vector<float> Mono(const std::vector<int16_t>& stereo) {
        std::vector<float> mono(stereo.size() / 2);
        for (size_t i = 0; i < mono.size(); ++i)
            mono[i] = (static_cast<float>(stereo[2 * i]) + static_cast<float>(stereo[2 * i + 1])) / 65536.0f;
        return mono;
    }

    // How loud a tone of the frequency sounds in the window from `start` on (0 past the end).
    static double Loudness(const std::vector<float>& mono, size_t start, double frequency) {
        if (start + kWindow > mono.size()) return 0.0;
        const double w = 2.0 * std::numbers::pi * frequency / kRate;
        const double c = 2.0 * std::cos(w);
        double s1 = 0.0, s2 = 0.0;
        for (size_t n = 0; n < kWindow; ++n) {
            const double s = mono[start + n] * Window()[n] + c * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        return std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - c * s1 * s2)) / kWindow;
    }

    // The tone that sounds loudest in the window from `start` on, to a hertz, between the bounds.
    static double PitchAt(const std::vector<float>& mono, size_t start, double low = 150.0, double high = 1500.0) {
        double best = 0.0, pitch = 0.0;
        for (double f = low; f <= high; f += 1.0)
            if (const double l = Loudness(mono, start, f); l > best) best = l, pitch = f;
        return pitch;
    }

    // How long a tone rings, in seconds: from the loudest it sounds between `from` and `till`, on while
    // it keeps to at least half of that. A blip much shorter than a fifth of a second is heard as a
    // beep, not as a note a player can name and find again on the flute.
    static double Rings(const std::vector<float>& mono, size_t from, size_t till, double frequency) {
        size_t loudest = from;
        double top = 0.0;
        for (size_t at = from; at <= till; at += kHop)
            if (const double l = Loudness(mono, at, frequency); l > top) top = l, loudest = at;
        size_t end = loudest;
        while (Loudness(mono, end + kHop, frequency) >= 0.5 * top) end += kHop;
        return static_cast<double>(end - loudest) / kRate;
    }

    // Where a sound starts: the first window, from `from` on, in which a tone of the bounds sounds at
    // least `share` of the loudest one; the end when none does.
    static size_t Onset(const std::vector<float>& mono, size_t from, double share = 0.5) {
        std::vector<double> loud;
        for (size_t at = from; at + kWindow <= mono.size(); at += kHop) loud.push_back(Peak(mono, at));
        const double top = loud.empty() ? 0.0 : *std::max_element(loud.begin(), loud.end());
        for (size_t i = 0; i < loud.size(); ++i)
            if (top > 0.0 && loud[i] >= share * top) return from + i * kHop;
        return mono.size();
    }

    // The notes heard after a stretch of quiet (the samples before `quietEnd`: what sounds there is
    // the scene's own murmur), in order, each as the index of the nearest of the tones given: a note
    // is a tone that rises well above the murmur to several times what it sounded a moment before (a
    // note repeated rises again out of its own fading tail), and sounds at least `floor`: where no
    // note sounds at all, the murmur's own swells are all there is to hear, and no notes.
    static std::vector<int> Tune(const std::vector<float>& mono, size_t quietEnd, const std::vector<double>& tones,
                                 double floor) {
        struct Heard {
            size_t at;
            int tone;
        };
        std::vector<std::vector<double>> loud(tones.size());
        std::vector<double> murmur(tones.size(), 0.0);
        double top = 0.0;
        for (size_t t = 0; t < tones.size(); ++t) {
            for (size_t at = 0; at + kWindow <= mono.size(); at += kHop) {
                const double l = Loudness(mono, at, tones[t]);
                loud[t].push_back(l);
                if (at + kWindow <= quietEnd) murmur[t] = std::max(murmur[t], l);
                top = std::max(top, l);
            }
        }
        std::vector<Heard> heard;
        constexpr size_t kBack = 12;  // 0.12 s
        for (size_t t = 0; t < tones.size(); ++t) {
            const std::vector<double>& l = loud[t];
            bool armed = true;
            double peak = 0.0;
            for (size_t i = 0; i < l.size(); ++i) {
                if (!armed) {
                    peak = std::max(peak, l[i]);
                    if (l[i] < 0.4 * peak) armed = true;
                    continue;
                }
                double before = l[i];
                for (size_t k = 1; k <= kBack && k <= i; ++k) before = std::min(before, l[i - k]);
                if (l[i] >= floor && l[i] >= 0.3 * top && l[i] >= 2.0 * murmur[t] && l[i] >= 3.0 * before) {
                    heard.push_back({i, static_cast<int>(t)});
                    armed = false;
                    peak = l[i];
                }
            }
        }
        std::sort(heard.begin(), heard.end(), [](const Heard& a, const Heard& b) { return a.at < b.at; });
        std::vector<int> notes;
        for (const Heard& h : heard) notes.push_back(h.tone);
        return notes;
    }

private:
    static const std::vector<double>& Window() {
        static const std::vector<double> window = [] {
            std::vector<double> w(kWindow);
            for (size_t n = 0; n < kWindow; ++n) w[n] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * n / (kWindow - 1));
            return w;
        }();
        return window;
    }
    // The largest sample of the window, as a rough measure of how loud it is.
    static double Peak(const std::vector<float>& mono, size_t at) {
        double peak = 0.0;
        for (size_t n = 0; n < kWindow; ++n) peak = std::max(peak, static_cast<double>(std::fabs(mono[at + n])));
        return peak;
    }
};

}  // namespace chapter4play
