#pragma once
// A particle system: sparks, dust, splashes and firework bursts drawn as camera-facing billboards.
//
// Playing runs a timeline: `startDelay`, then `duration` seconds of emission (a steady rate plus
// bursts at set times), repeated while `loop` is set. Particles live on after the emission ends until
// their lifetime is over, so the effect as a whole lasts totalDuration(), not `duration`: an owner
// that removes a spent effect (a splash, a firework burst) waits totalDuration().
//
// It simulates in Update on scaled game time, so it pauses with the game and while its object is
// inactive. With playOnAwake it starts afresh every time it is enabled (a firework switched on again
// replays). Scene values out of range (negative, not finite, absurdly large) are brought into range
// with one logged warning per field; nothing a scene sets makes it crash or stall.
//
// What it is not: a full effects editor. No sub-emitters, collisions, noise or curves beyond a
// linear fade of size and colour over each particle's life. An effect in stages (a burst at the
// top of a rising trail) is composed in data instead: systems that wait (startDelay) for their moment.

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  /// The most particles one system holds, whatever maxParticles says.
  static constexpr int kParticleCap = 10000;

  /// One live particle. Position and velocity are in world space, or in the object's own space
  /// (its position and rotation, not its scale) when worldSpace is off.
  struct Particle {
    glm::vec3 position{0.0f};  ///< units
    glm::vec3 velocity{0.0f};  ///< units per second
    float age = 0.0f;          ///< seconds since birth
    float lifetime = 1.0f;     ///< seconds it lives
    float startSize = 0.3f;    ///< units, at birth
    float size = 0.3f;         ///< units now: startSize * mix(1, endSize, age / lifetime)
    glm::vec4 color{1.0f};     ///< linear RGBA now: mix(startColor, endColor, age / lifetime)
  };

  float duration = 1.0f;                          ///< seconds of emission per cycle, usually 0.1..10
  bool loop = false;                              ///< start the emission over after each cycle
  bool playOnAwake = true;                        ///< start playing whenever enabled
  float startDelay = 0.0f;                        ///< seconds from Play to the first emission
  glm::vec2 startLifetime{0.6f, 1.0f};            ///< seconds a particle lives: a random value in [x, y]
  glm::vec2 startSpeed{2.0f, 4.0f};               ///< units per second at birth: random in [x, y]
  glm::vec2 startSize{0.2f, 0.4f};                ///< units across at birth: random in [x, y]
  float endSize = 0.2f;                           ///< size multiplier at the end of a particle's life
  glm::vec4 startColor{1.0f, 0.9f, 0.6f, 1.0f};   ///< linear RGBA at birth
  glm::vec4 endColor{1.0f, 0.4f, 0.1f, 0.0f};     ///< linear RGBA at death
  float gravity = 0.0f;                           ///< multiple of the physics world's gravity; 1 falls like a body
  float drag = 0.0f;                              ///< per second: the share of speed lost each second, usually 0..5
  float emissionRate = 0.0f;                      ///< particles per second while emitting, usually 0..500
  std::vector<glm::vec2> bursts;                  ///< (seconds after the emission starts, count), each cycle
  /// Where particles start and which way they fly: "sphere" (every way), "hemisphere" (the upper half,
  /// the object's +y), "cone" (within shapeAngle of the object's +y) or "point" (from the very centre,
  /// every way). An unknown name is logged and read as "sphere".
  std::string shape = "sphere";
  float shapeAngle = 25.0f;                       ///< degrees, the cone's half-angle, 0..180
  float shapeRadius = 0.0f;                       ///< units: particles start within this radius of the centre
  int maxParticles = 256;                         ///< live particles at most, up to kParticleCap
  /// Seconds of motion a particle's sprite is drawn stretched along (a spark's streak): the sprite's
  /// length grows by its on-screen-plane speed times this. 0 keeps sprites round; usually 0..0.1.
  float speedStretch = 0.0f;
  bool additive = true;                           ///< glowing (additive) or alpha blending
  bool worldSpace = true;                         ///< particles stay where they were born when the object moves

  /// Starts the timeline from its beginning; does nothing while already playing. Live particles stay.
  void Play();
  /// Ends the emission; live particles finish their lives.
  void Stop();
  /// Removes every live particle at once (the emission goes on if playing).
  void Clear();
  /// Emits `count` particles now, playing or not, as far as maxParticles allows.
  void Emit(int count);

  /// The timeline is running: between Play and the end of the emission (never ending when looping) or Stop.
  bool isPlaying() const { return playing_; }
  /// Playing, or particles still live: the effect is still showing. (Not named IsAlive: that is every
  /// scene object's "not destroyed" test, which a Ref relies on.)
  bool IsEffectAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  /// Seconds from Play until the last particle of one run is gone: startDelay + duration + the longest
  /// lifetime. A looping system goes on past it until stopped.
  float totalDuration() const;

  /// Six vertices (two triangles) per live particle, in world space, facing the camera whose
  /// right and up axes are given; uv runs 0..1 across each sprite for a soft round dot (drawn long
  /// along the particle's motion with speedStretch). Front faces wind counter-clockwise on screen.
  void AppendBillboards(const glm::vec3& cameraRight, const glm::vec3& cameraUp, std::vector<ColorVertex>& out) const;
  /// Additive (glowing sparks) or alpha blending.
  BlendMode blend() const;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  enum class Shape { Sphere, Hemisphere, Cone, Point };
  /// The fields as the simulation may use them: finite and in range.
  struct Settings {
    float duration, startDelay, endSize, gravity, drag, emissionRate, shapeAngle, shapeRadius, speedStretch;
    glm::vec2 lifetime, speed, size;
    glm::vec4 startColor, endColor;
    std::vector<glm::vec2> bursts;
    Shape shape;
    int maxParticles;
  };

  /// The fields brought into range; what was corrected goes to `problems` (field, message) when given.
  Settings Read(std::vector<std::pair<std::string, std::string>>* problems) const;
  /// Runs the emission timeline from elapsed_ to elapsed_ + dt.
  void RunTimeline(const Settings& s, double dt);
  /// Emits `count` particles that were born `age` seconds ago (at most the free room).
  void Spawn(const Settings& s, int count, float age);
  /// Moves a particle on by `dt` seconds under gravity and drag.
  void Integrate(Particle& p, const glm::vec3& g, float drag, float dt) const;
  void Refresh(Particle& p, const Settings& s) const;
  glm::vec3 Gravity(const Settings& s) const;
  float Uniform();  // [0, 1)
  float Between(const glm::vec2& range);

  std::vector<Particle> particles_;
  std::mt19937 rng_{1u};
  bool playing_ = false;
  double elapsed_ = 0.0;       // seconds since Play, on scaled game time
  long cycle_ = 0;             // emission cycles completed (looping)
  double rateCarry_ = 0.0;     // the part of a particle the rate has built up
  std::vector<bool> fired_;    // bursts fired in this cycle
  std::set<std::string> warned_;
};

}  // namespace engine
