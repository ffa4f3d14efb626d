#pragma once

#include <QtGlobal>

#include <cstdint>

// The window notifications the snapping and the frameless windows exchange,
// with the codes and names of the Windows messages they stand for, so that
// the snapping rules read the same as the window protocol they come from.

// A window's handle: it names one top-level window for the window's whole
// life; 0 is no window.
using WindowHandle = quintptr;

// A rectangle in screen coordinates whose right and bottom edges are
// exclusive: a window at x 10 that is 20 wide has Left 10 and Right 30.
struct TRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr int width() const { return Right - Left; }
    constexpr int height() const { return Bottom - Top; }
    // Moves the rectangle, keeping its size, so that its top-left is (x, y).
    constexpr void moveTo(int x, int y)
    {
        Right += x - Left;
        Bottom += y - Top;
        Left = x;
        Top = y;
    }
    constexpr void offset(int dx, int dy)
    {
        Left += dx;
        Right += dx;
        Top += dy;
        Bottom += dy;
    }
    constexpr bool operator==(const TRect &) const = default;
};

// The position flags of a window-position change that matter here.
struct TWindowPos
{
    uint32_t flags = 0;
};

// One message: its code, its two parameters and the answer. For WM_MOVING
// and WM_SIZING LParam holds the address of the proposed TRect, for
// WM_WINDOWPOSCHANGED the address of a TWindowPos.
struct TMessage
{
    uint32_t Msg = 0;
    uintptr_t WParam = 0;
    intptr_t LParam = 0;
    intptr_t Result = 0;

    static TMessage withRect(uint32_t msg, uintptr_t wParam, TRect &rect)
    {
        return {msg, wParam, reinterpret_cast<intptr_t>(&rect), 0};
    }
    static TMessage withWindowPos(TWindowPos &pos)
    {
        return {0x0047, 0, reinterpret_cast<intptr_t>(&pos), 0};
    }
};

namespace MessageCode {

inline constexpr uint32_t WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr uint32_t WM_NCHITTEST = 0x0084;
inline constexpr uint32_t WM_COMMAND = 0x0111;
inline constexpr uint32_t WM_SYSCOMMAND = 0x0112;
inline constexpr uint32_t WM_SIZING = 0x0214;
inline constexpr uint32_t WM_MOVING = 0x0216;
inline constexpr uint32_t WM_ENTERSIZEMOVE = 0x0231;
inline constexpr uint32_t WM_EXITSIZEMOVE = 0x0232;

// WM_SYSCOMMAND parameters.
inline constexpr uintptr_t SC_MINIMIZE = 0xF020;
inline constexpr uintptr_t SC_RESTORE = 0xF120;

// TWindowPos flags.
inline constexpr uint32_t SWP_SHOWWINDOW = 0x0040;
inline constexpr uint32_t SWP_HIDEWINDOW = 0x0080;

// WM_SIZING edge codes: the edge or corner being dragged.
inline constexpr uintptr_t WMSZ_LEFT = 1;
inline constexpr uintptr_t WMSZ_RIGHT = 2;
inline constexpr uintptr_t WMSZ_TOP = 3;
inline constexpr uintptr_t WMSZ_TOPLEFT = 4;
inline constexpr uintptr_t WMSZ_TOPRIGHT = 5;
inline constexpr uintptr_t WMSZ_BOTTOM = 6;
inline constexpr uintptr_t WMSZ_BOTTOMLEFT = 7;
inline constexpr uintptr_t WMSZ_BOTTOMRIGHT = 8;

// WM_NCHITTEST answers: where on the window a point lies.
inline constexpr int HTNOWHERE = 0;
inline constexpr int HTCLIENT = 1;
inline constexpr int HTCAPTION = 2;
inline constexpr int HTLEFT = 10;
inline constexpr int HTRIGHT = 11;
inline constexpr int HTTOP = 12;
inline constexpr int HTBOTTOM = 15;

} // namespace MessageCode
