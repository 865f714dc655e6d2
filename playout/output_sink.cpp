#include "playout/output_sink.h"

#include "model/shell_services.h"
#include "render/frame_canvas.h"

bool CDpsVideoSink::Open(const char*, int) { return true; }

bool CDpsVideoSink::WriteFrame(const uint32_t*) { return true; }

bool CAltOutputDevice::SetOption(int, uint8_t) { return false; }

void CAltOutputDevice::ShowFrame(const uint32_t*, int, int, int, int, int, int) {}

void InitOutputDevice(bool hasHost, bool cardReady) {
    delete g_altDevice;
    g_altDevice = nullptr;
    if (!hasHost && cardReady) {
        g_outputMode = 1;
        return;
    }
    g_outputMode = 2;
    g_altDevice = new CAltOutputDevice;
    if (!g_altDevice->m_ready) {
        delete g_altDevice;
        g_altDevice = nullptr;
        g_outputMode = 0;
    }
}

void AltDeviceShowFrame(const uint32_t* pixels, int width, int height, int flag) {
    if (g_altDevice) g_altDevice->ShowFrame(pixels, width, height, flag, 0, 0, 0);
}
