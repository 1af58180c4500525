// The keystrokes of a PC keyboard with a US layout, as the keyboard BIOS gives them: the key
// scripts of the emulated PC and of a real one read their key names from these tables.
#pragma once

#include <stdint.h>

#include "platform/Machine.h"

namespace beeldorama {

struct NamedKeystroke {
  const char* Name;
  Keystroke Stroke;
};

inline constexpr NamedKeystroke kNamedKeystrokes[] = {
    {      "Esc",  {27, 0x01}},
    {    "Enter",  {13, 0x1C}},
    {    "Space", {' ', 0x39}},
    {      "Tab",   {9, 0x0F}},
    {"Backspace",   {8, 0x0E}},
    {       "F1",   {0, 0x3B}},
    {       "F2",   {0, 0x3C}},
    {       "F3",   {0, 0x3D}},
    {       "F4",   {0, 0x3E}},
    {       "F5",   {0, 0x3F}},
    {       "F6",   {0, 0x40}},
    {       "F7",   {0, 0x41}},
    {       "F8",   {0, 0x42}},
    {       "F9",   {0, 0x43}},
    {      "F10",   {0, 0x44}},
    {      "F11",   {0, 0x85}},
    {      "F12",   {0, 0x86}},
    {       "Up",   {0, 0x48}},
    {     "Down",   {0, 0x50}},
    {     "Left",   {0, 0x4B}},
    {    "Right",   {0, 0x4D}},
    {     "Home",   {0, 0x47}},
    {      "End",   {0, 0x4F}},
    {     "PgUp",   {0, 0x49}},
    {     "PgDn",   {0, 0x51}},
    {      "Ins",   {0, 0x52}},
    {      "Del",   {0, 0x53}},
};

// The printable keys: the unshifted and the shifted character, and the key's scan code.
struct PrintableKeystroke {
  char Plain;
  char Shifted;
  uint8_t ScanCode;
};

inline constexpr PrintableKeystroke kPrintableKeystrokes[] = {
    { '1', '!', 0x02},
    { '2', '@', 0x03},
    { '3', '#', 0x04},
    { '4', '$', 0x05},
    { '5', '%', 0x06},
    { '6', '^', 0x07},
    { '7', '&', 0x08},
    { '8', '*', 0x09},
    { '9', '(', 0x0A},
    { '0', ')', 0x0B},
    { '-', '_', 0x0C},
    { '=', '+', 0x0D},
    { 'q', 'Q', 0x10},
    { 'w', 'W', 0x11},
    { 'e', 'E', 0x12},
    { 'r', 'R', 0x13},
    { 't', 'T', 0x14},
    { 'y', 'Y', 0x15},
    { 'u', 'U', 0x16},
    { 'i', 'I', 0x17},
    { 'o', 'O', 0x18},
    { 'p', 'P', 0x19},
    { '[', '{', 0x1A},
    { ']', '}', 0x1B},
    { 'a', 'A', 0x1E},
    { 's', 'S', 0x1F},
    { 'd', 'D', 0x20},
    { 'f', 'F', 0x21},
    { 'g', 'G', 0x22},
    { 'h', 'H', 0x23},
    { 'j', 'J', 0x24},
    { 'k', 'K', 0x25},
    { 'l', 'L', 0x26},
    { ';', ':', 0x27},
    {'\'', '"', 0x28},
    { '`', '~', 0x29},
    {'\\', '|', 0x2B},
    { 'z', 'Z', 0x2C},
    { 'x', 'X', 0x2D},
    { 'c', 'C', 0x2E},
    { 'v', 'V', 0x2F},
    { 'b', 'B', 0x30},
    { 'n', 'N', 0x31},
    { 'm', 'M', 0x32},
    { ',', '<', 0x33},
    { '.', '>', 0x34},
    { '/', '?', 0x35},
    { ' ', ' ', 0x39},
};

}  // namespace beeldorama
