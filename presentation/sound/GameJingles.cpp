// The jingles: short tunes on the synthesiser's toy timbres. Notes are semitones from A4 (C5 = 3, G4 = -2).
#include "platform/audio/AudioClip.h"
#include "platform/audio/SynthKit.h"
#include "presentation/sound/GameSounds.h"

namespace Flankfall {

using namespace ff::synth;
using ff::AudioClip;

namespace {

constexpr int R = GameSounds::SAMPLE_RATE;

// One note on two instruments at once: the tune's voice and a bell that gives it an edge.
void voiced(Track& tr, double start, double duration, double semis, float amplitude, Timbre voice, double tau) {
    tr.AddNote(start, duration, Note(semis), amplitude, voice, tau);
    tr.AddNote(start, duration, Note(semis), amplitude * 0.5f, Timbre::Bell, tau * 0.8);
}

}  // namespace

std::shared_ptr<AudioClip> GameSounds::StartJingle() {
    Track tr(0.9, R);
    const double rising[] = {3, 7, 10};  // C5 E5 G5
    for (int k = 0; k < 3; ++k) voiced(tr, 0.1 * k, 0.09, rising[k], 0.5f, Timbre::Pulse, 0.2);
    voiced(tr, 0.3, 0.45, 15, 0.55f, Timbre::Pulse, 0.35);  // C6, held
    tr.AddNote(0.3, 0.45, Note(3), 0.2f, Timbre::Bell, 0.35);
    tr.AddNote(0.3, 0.45, Note(10), 0.2f, Timbre::Bell, 0.35);
    return tr.Finish("start", 0.7f, 0.01);
}

std::shared_ptr<AudioClip> GameSounds::EndJingle() {
    Track tr(1.1, R);
    tr.AddNote(0.0, 0.3, Note(10), 0.8f, Timbre::Bell, 0.35);  // G5
    tr.AddNote(0.0, 0.3, Note(10), 0.15f, Timbre::Pulse, 0.2);
    tr.AddNote(0.28, 0.3, Note(3), 0.8f, Timbre::Bell, 0.4);  // C5
    tr.AddNote(0.28, 0.3, Note(3), 0.15f, Timbre::Pulse, 0.2);
    tr.AddNote(0.56, 0.5, Note(3), 0.7f, Timbre::Bell, 0.45);  // and the octave, held
    tr.AddNote(0.56, 0.5, Note(15), 0.5f, Timbre::Bell, 0.45);
    return tr.Finish("end", 0.7f, 0.01);
}

std::shared_ptr<AudioClip> GameSounds::DefeatJingle() {
    Track tr(1.6, R);
    const double falling[] = {-2, -3, -4};  // G4 F#4 F4
    for (int k = 0; k < 3; ++k) tr.AddNote(0.33 * k, 0.28, Note(falling[k]), 0.6f, Timbre::Brass, 1.0);
    // E4, sagging and wobbling as it gives up
    tr.AddNote(1.0, 0.5, Note(-5), 0.6f, Timbre::Brass, 1.0, -2.0, 5.5, 0.35);
    // a muted horn: keep the top of the brass down
    Filter mute;
    for (size_t i = 0; i < tr.size(); ++i) tr[i] = mute.Process(tr[i], 2200.0, 0.8, R).low;
    return tr.Finish("defeat", 0.65f, 0.01);
}

}  // namespace Flankfall
