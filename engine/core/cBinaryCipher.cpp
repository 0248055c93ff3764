/*
 * Applies and undoes three fixed per-unit scrambles in place; Decipher inverts Encipher for each
 * of the three types, and any other type leaves the units untouched.
 */
#include "engine/core/cBinaryCipher.h"

// Plain loops over 16-bit units: the compiler vectorises them.
void cBinaryCipher::Encipher(uint16_t* units, int count, int type) const {
    if (!units || count <= 0) return;
    switch (type) {
        case CIPHER_DOUBLE_ADD:
            // Doubling wraps modulo 65536, so only units below 0x8000 come back intact: 0x0041
            // becomes 0x0082 + 0x0017 = 0x0099.
            for (int i = 0; i < count; ++i) units[i] = (uint16_t)(units[i] * 2u + DOUBLE_ADD_CONSTANT);
            break;
        case CIPHER_ADD:
            for (int i = 0; i < count; ++i) units[i] = (uint16_t)(units[i] + ADD_CONSTANT);
            break;
        case CIPHER_XOR:
            for (int i = 0; i < count; ++i) units[i] = (uint16_t)(units[i] ^ XOR_MASK);
            break;
        default:
            break;
    }
}

void cBinaryCipher::Decipher(uint16_t* units, int count, int type) const {
    if (!units || count <= 0) return;
    switch (type) {
        case CIPHER_DOUBLE_ADD:
            // The inner cast keeps the wrapped difference 16-bit before the shift: 0x0099 - 0x0017
            // = 0x0082, halved gives 0x0041 again.
            for (int i = 0; i < count; ++i) units[i] = (uint16_t)((uint16_t)(units[i] - DOUBLE_ADD_CONSTANT) >> 1);
            break;
        case CIPHER_ADD:
            for (int i = 0; i < count; ++i) units[i] = (uint16_t)(units[i] - ADD_CONSTANT);
            break;
        case CIPHER_XOR:
            // XOR is its own inverse, so both directions apply the same mask.
            for (int i = 0; i < count; ++i) units[i] = (uint16_t)(units[i] ^ XOR_MASK);
            break;
        default:
            break;
    }
}
