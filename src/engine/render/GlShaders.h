#pragma once
// The renderer's GLSL programs. Lighting is done in linear colour; textures are sRGB and decoded by
// the hardware; every program ends with the same gentle tone curve and gamma so the sky, the lit
// meshes and the effects match.

namespace engine::glsl {

inline constexpr const char* kCommon = R"(
// The curve is (1 - exp(-1.6 c))^(1 / 2.2): a soft shoulder instead of a hard clip, then gamma. It is
// computed as a polynomial in the fourth root of c, within half a level of 255 everywhere, because two
// square roots and a few multiply-adds cost a software rasteriser far less per pixel than exp and pow.
vec3 Finish(vec3 c) {
  vec3 t = min(sqrt(sqrt(max(c, vec3(0.0)))), vec3(1.37744931));  // at 3.6 the curve has reached 255
  vec3 r = t * (0.06195831 + t * (1.32864994 + t * (0.05283342 + t * (-0.03472245 + t * (-0.98231649
           + t * 0.47609830)))));
  return clamp(r, 0.0, 1.0);
}
)";

inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aTangent;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vTangent;
out vec2 vUv;
out vec4 vShadow;
#ifdef OUTLINE
// A soft line along an outline, drawn as a thin quad: each corner is an end of the line, pushed
// sideways on the screen by the line's reach.
layout(location = 4) in vec3 aOther;  // the line's other end
layout(location = 5) in vec2 aLine;   // x: the side, -1 or 1; y: 1 at the line's first end, -1 at its last
uniform vec2 uHalfViewport;           // in pixels
uniform float uOutlineReach;          // in pixels, each side of the line
noperspective out float vAcross;      // pixels from the line's middle
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = normalize(uNormalMatrix * aNormal);
  vTangent = vec4(normalize(uNormalMatrix * aTangent.xyz), aTangent.w);
  vUv = aUv;
  vShadow = uLightViewProj * world;
  gl_Position = uViewProj * world;
#ifdef OUTLINE
  vec4 other = uViewProj * uModel * vec4(aOther, 1.0);
  vec2 here = gl_Position.xy / max(gl_Position.w, 1e-5) * uHalfViewport;
  vec2 there = other.xy / max(other.w, 1e-5) * uHalfViewport;
  vec2 along = (there - here) * aLine.y;
  float length = length(along);
  vec2 across = length > 1e-4 ? vec2(-along.y, along.x) / length : vec2(0.0);
  gl_Position.xy += across * (aLine.x * uOutlineReach) / uHalfViewport * gl_Position.w;
  vAcross = aLine.x * uOutlineReach;
#endif
}
)";

// The lit fragment program is built in variants, one per set of features a draw uses (UNLIT, BUMP,
// RECEIVE_SHADOWS, GLOSS, FOG_LINEAR or FOG_EXP defined before it): a software rasteriser runs every
// branch of a program for every pixel, so a surface without a normal map or gloss should not pay for one.
inline constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vTangent;
in vec2 vUv;
in vec4 vShadow;
uniform sampler2D uAlbedo;
uniform sampler2D uNormalMap;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform vec2 uTiling;
uniform vec2 uOffsetMain;
uniform vec2 uOffsetBump;
uniform float uBump;
uniform float uGloss;
uniform float uMetallic;
uniform vec3 uEmission;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform vec3 uLightDir;      // the direction the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform vec3 uGround;
uniform vec3 uCameraPos;
uniform int uFogMode;        // 0 none, 1 linear, 2 exponential
uniform vec3 uFogColor;
uniform vec3 uFogParams;     // start, end, density
#ifdef OUTLINE
noperspective in float vAcross;
uniform float uOutlineCore;  // how opaque the line is at its middle; it fades to nothing that far out, in pixels
#endif
out vec4 fragColor;

#ifdef RECEIVE_SHADOWS
float Shadow(vec3 n) {
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float slope = 1.0 - clamp(dot(n, -uLightDir), 0.0, 1.0);
  float bias = uShadowTexel * (1.0 + 3.0 * slope);
  // One lookup: the comparison sampler's bilinear filter already softens the edge over a texel.
  float s = texture(uShadowMap, vec3(p.xy, p.z - bias));
  return mix(1.0, s, uShadowStrength);
}
#endif

void main() {
  vec4 albedo = texture(uAlbedo, vUv * uTiling + uOffsetMain) * uColor;
  vec3 base = albedo.rgb;
  vec3 color;
#ifdef UNLIT
  color = base + uEmission;
#else
  vec3 n = normalize(vNormal);
#ifdef OUTLINE
  // A line along an outline lies where the surface turns edge-on; it takes the shading of the
  // surface a little inside, as the pixels beside it have, not that of the grazing rim itself.
  n = normalize(n + 0.5 * normalize(uCameraPos - vWorld));
#else
  if (!gl_FrontFacing) n = -n;
#endif
#ifdef BUMP
  {
    vec3 t = normalize(vTangent.xyz - n * dot(n, vTangent.xyz));
    vec3 b = cross(n, t) * vTangent.w;
    vec3 m = texture(uNormalMap, vUv * uTiling + uOffsetBump).xyz * 2.0 - 1.0;
    m.xy *= uBump;
    n = normalize(t * m.x + b * m.y + n * max(m.z, 0.05));
  }
#endif

  vec3 l = -uLightDir;
  float ndl = max(dot(n, l), 0.0);
#ifdef RECEIVE_SHADOWS
  float shadow = Shadow(n);
#else
  float shadow = 1.0;
#endif
  // Sky-and-ground ambient gives round things their shape on the shadow side.
  vec3 ambient = uAmbient * mix(0.55, 1.0, n.y * 0.5 + 0.5);
  vec3 diffuse = base * (1.0 - 0.6 * uMetallic) * (ambient + uLightColor * ndl * shadow);
  color = diffuse;

#ifdef GLOSS
  vec3 v = normalize(uCameraPos - vWorld);
  float power = mix(8.0, 300.0, uGloss * uGloss);
  vec3 h = normalize(l + v);
  float specular = pow(max(dot(n, h), 0.0), power) * (power + 8.0) / 25.0 * ndl;
  vec3 specColor = mix(vec3(0.04 + 0.3 * uGloss), base, uMetallic);
  vec3 highlight = specColor * uLightColor * specular * shadow * uGloss;

  // A glossy surface mirrors the sky a little, most at grazing angles.
  vec3 r = reflect(-v, n);
  vec3 env = r.y >= 0.0 ? mix(uSkyHorizon, uSkyZenith, sqrt(r.y)) : uGround;
  float f = 1.0 - max(dot(n, v), 0.0);
  float fresnel = f * f * f * f * f;
  float reflectivity = uGloss * (mix(0.04, 0.9, uMetallic) + (1.0 - uMetallic) * 0.5 * fresnel);
  color = diffuse + highlight + env * specColor * reflectivity * 1.2;
#endif
  color += uEmission;

#if defined(FOG_LINEAR) || defined(FOG_EXP)
  float dist = length(uCameraPos - vWorld);
#ifdef FOG_LINEAR
  float fog = clamp((dist - uFogParams.x) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0);
#else
  float fog = 1.0 - exp(-uFogParams.z * dist);
#endif
  color = mix(color, uFogColor, fog);
#endif
#endif
#ifdef OUTLINE
  albedo.a *= clamp(uOutlineCore - abs(vAcross), 0.0, 1.0);
#endif
  fragColor = vec4(Finish(color), albedo.a);
}
)";

inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPosition, 1.0); }
)";

inline constexpr const char* kDepthFragment = R"(
void main() {}
)";

// A triangle that covers the screen, drawn at the far plane behind everything already drawn. The
// fragment program comes in two variants: with STARS defined for a sky with some night in it.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProj;
out vec3 vDirection;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInverseViewProj * vec4(p, 1.0, 1.0);
  vec4 near = uInverseViewProj * vec4(p, -1.0, 1.0);
  vDirection = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uGlowColor;
uniform float uGlowPower;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec2 uSunEdge;      // cosines of the angles where the sun's disc starts and where it is full
uniform vec3 uCloudColor;
uniform float uCloudCover;
uniform float uCloudSharpness;
uniform float uCloudOpacity;
uniform float uNight;
uniform float uTime;
uniform sampler2D uCloud;
out vec4 fragColor;

float Hash(vec3 p) {
  p = fract(p * 0.3183099 + 0.1);
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

void main() {
  vec3 d = normalize(vDirection);
  float h = d.y;
  vec3 color = h >= 0.0 ? mix(uHorizon, uZenith, pow(h, 0.45))
                        : mix(uHorizon, uGround, clamp(-h * 5.0, 0.0, 1.0));
  float toSun = dot(d, uSunDir);
  float glow = max(toSun, 0.0);
  color += uGlowColor * (pow(glow, uGlowPower) + 0.18 * glow * glow) * (h > -0.05 ? 1.0 : 0.3);
#ifdef STARS
  if (h > 0.0) {
    vec3 g = d * 260.0;
    vec3 cell = floor(g);
    float star = step(0.9965, Hash(cell)) * Hash(cell + 7.0);
    // A round point about a pixel and a half across where the cell's centre lies in the sky, at any
    // screen size (a whole cell would be a square several pixels wide on a large screen).
    float px = max(length(fwidth(g)), 1e-4);
    float dist = length(g - normalize(cell + 0.5) * 260.0);
    star *= 1.0 - smoothstep(0.4 * px, 1.1 * px, dist);
    color += vec3(star) * uNight * smoothstep(0.0, 0.2, h);
  }
#endif
  if (h > 0.0) {
    vec2 uv = d.xz / (h + 0.12) * 0.22 + vec2(uTime * 0.004, uTime * 0.0015);
    float n = texture(uCloud, uv).a;
    float edge = 0.5 / max(uCloudSharpness, 0.1);
    float c = smoothstep(1.0 - uCloudCover, 1.0 - uCloudCover + edge, n) * uCloudOpacity;
    c *= smoothstep(0.0, 0.12, h);
    float glow3 = glow * glow * glow;
    vec3 lit = uCloudColor * (0.75 + 0.35 * n) + uGlowColor * (glow3 * glow3) * 0.5;
    color = mix(color, lit, c);
    if (toSun > uSunEdge.x) color = mix(color, uSunColor, smoothstep(uSunEdge.x, uSunEdge.y, toSun) * (1.0 - c));
  }
  fragColor = vec4(Finish(color), 1.0);
}
)";

// Particles, trails and lines: coloured triangles, optionally a soft round sprite.
inline constexpr const char* kColorVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
// 1 for effects (particles, trails, lines): their colours are linear and leave gamma-encoded, once a
// vertex rather than once a pixel (a soft particle covers thousands of pixels in one colour).
// 0 for the interface, whose colours are as the designer picked them.
uniform int uEncode;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = uEncode == 1 ? vec4(pow(max(aColor.rgb, vec3(0.0)), vec3(1.0 / 2.2)), aColor.a) : aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kColorFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform int uShape;   // 0 soft dot, 1 ribbon with soft edges, 2 solid, 3 disc with a soft rim (a contact shadow)
out vec4 fragColor;
void main() {
  float a = 1.0;
  if (uShape == 0) {
    float r = length(vUv * 2.0 - 1.0);
    a = clamp(1.0 - r, 0.0, 1.0);
    a = a * a * (3.0 - 2.0 * a);
  } else if (uShape == 1) {
    a = 1.0 - abs(vUv.y * 2.0 - 1.0);
    a = clamp(a * 2.5, 0.0, 1.0);
  } else if (uShape == 3) {
    // Full to 0.6 of the way out, then a smooth fall to nothing at the quad's edge: half at 0.8.
    a = 1.0 - smoothstep(0.6, 1.0, length(vUv * 2.0 - 1.0));
  }
  fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Interface widgets: the designer's colours as they are, times an optional texture (glyphs keep their
// coverage in alpha).
inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace engine::glsl
