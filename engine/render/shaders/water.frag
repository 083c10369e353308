// The sea's colour with fog; blended over the sea floor.
in vec4 vColour;
in float vFog;
uniform vec3 uFogColour;
out vec4 fragColour;

void main() {
    fragColour = vec4(mix(vColour.rgb, uFogColour, vFog), mix(vColour.a, 1.0, vFog));
}
