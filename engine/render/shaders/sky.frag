// From the horizon's haze up to the sky's blue.
in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColour;

void main() {
    float up = normalize(vDirection).y;
    fragColour = vec4(mix(uHorizon, uTop, smoothstep(-0.02, 0.45, up)), 1.0);
}
