// The world's meshes: the colour from the vertex shader, the shadow test, fog.
#ifndef DEPTH_ONLY
in vec4 vColour;
in float vFog;
uniform vec3 uFogColour;
#ifdef SHADOWS
in vec3 vDiffuse;
in vec3 vShadowCoord;
uniform mediump sampler2DShadow uShadowMap;
#endif
#endif
out vec4 fragColour;

void main() {
#ifdef DEPTH_ONLY
    fragColour = vec4(1.0);
#else
    vec3 colour = vColour.rgb;
#ifdef SHADOWS
    float lit = 1.0;
    if (vShadowCoord.x > 0.0 && vShadowCoord.x < 1.0 && vShadowCoord.y > 0.0 && vShadowCoord.y < 1.0)
        lit = 0.35 + 0.65 * texture(uShadowMap, vShadowCoord);
    colour += vDiffuse * lit;
#endif
    fragColour = vec4(mix(colour, uFogColour, vFog), vColour.a);
#endif
}
