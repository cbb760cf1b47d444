#!/usr/bin/env bash
# Writes the skins shipped with the clock into skins/ (or the folder given as the first argument).
#
# A skin file is an INI file in GBK with CR LF line ends, holding the 28 look keys in their fixed order.
# Colours are stored as the clock reads them: red in the low byte, blue in the high byte.
set -euo pipefail

out=${1:-"$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/skins"}
mkdir -p "$out"

# bgr R G B: the stored value of an RGB colour.
bgr() { echo $(( ($3 << 16) | ($2 << 8) | $1 )); }

# skin NAME, with the file's text (UTF-8, LF) on standard input.
skin() {
    local target="$out/$1.csk"
    sed 's/$/\r/' | iconv -f UTF-8 -t GBK > "$target.tmp"
    mv "$target.tmp" "$target"
}

# Midnight: a dark band of blue with light text, no bevels.
skin Midnight <<INI
[尺寸]
显示标题栏=0
时钟宽度=160
时钟高度=52
[边框]
边框外部=0
边框内部=0
边框颜色=$(bgr 0x2b 0x36 0x4a)
[背景]
背景样式=0
颜色1=$(bgr 0x0c 0x12 0x20)
颜色2=$(bgr 0x26 0x35 0x52)
水印样式=(None)
过渡方向=1
背景图片=
窗口适应图片=1
[透明]
背景透明=0
透明色=$(bgr 0xff 0x00 0xff)
AlphaBlend=255
[文字]
时间格式=hh:mm:ss
文字样式=0
字体=DejaVu Sans
文字颜色=$(bgr 0xd8 0xe6 0xff)
字体大小=20
粗体=1
斜体=0
[文字位置]
允许修改文字位置=0
文字宽度=158
文字高度=50
文字位置(左)=0
文字位置(上)=0
INI

# Paper: warm dotted texture under dark brown serif figures, in the classic bevelled frame.
skin Paper <<INI
[尺寸]
显示标题栏=0
时钟宽度=150
时钟高度=50
[边框]
边框外部=6
边框内部=4
边框颜色=$(bgr 0xe7 0xe7 0xe7)
[背景]
背景样式=1
颜色1=$(bgr 0xd9 0xc4 0x9c)
颜色2=$(bgr 0xfb 0xf5 0xe6)
水印样式=Holes
过渡方向=0
背景图片=
窗口适应图片=1
[透明]
背景透明=0
透明色=$(bgr 0xff 0x00 0xff)
AlphaBlend=255
[文字]
时间格式=hh:mm:ss
文字样式=2
字体=DejaVu Serif
文字颜色=$(bgr 0x4a 0x32 0x1c)
字体大小=18
粗体=1
斜体=0
[文字位置]
允许修改文字位置=0
文字宽度=140
文字高度=40
文字位置(左)=4
文字位置(上)=4
INI

# Float: only the figures, large, standing on the desktop. The key colour is a near-black that the
# figures' dark edge blends into, so no coloured fringe shows around them.
skin Float <<INI
[尺寸]
显示标题栏=0
时钟宽度=240
时钟高度=72
[边框]
边框外部=0
边框内部=0
边框颜色=$(bgr 0x10 0x10 0x10)
[背景]
背景样式=0
颜色1=$(bgr 0x10 0x10 0x10)
颜色2=$(bgr 0x10 0x10 0x10)
水印样式=(None)
过渡方向=0
背景图片=
窗口适应图片=1
[透明]
背景透明=1
透明色=$(bgr 0x10 0x10 0x10)
AlphaBlend=255
[文字]
时间格式=hh:mm
文字样式=3
字体=DejaVu Sans
文字颜色=$(bgr 0xff 0xff 0xff)
字体大小=40
粗体=1
斜体=0
[文字位置]
允许修改文字位置=0
文字宽度=238
文字高度=70
文字位置(左)=0
文字位置(上)=0
INI

# Ocean: a sea-green band, light in the middle, under a title bar.
skin Ocean <<INI
[尺寸]
显示标题栏=1
时钟宽度=170
时钟高度=50
[边框]
边框外部=9
边框内部=8
边框颜色=$(bgr 0xe7 0xe7 0xe7)
[背景]
背景样式=0
颜色1=$(bgr 0x0a 0x5c 0x78)
颜色2=$(bgr 0x5f 0xc4 0xd8)
水印样式=(None)
过渡方向=1
背景图片=
窗口适应图片=1
[透明]
背景透明=0
透明色=$(bgr 0xff 0x00 0xff)
AlphaBlend=255
[文字]
时间格式=hh:mm:ss
文字样式=3
字体=DejaVu Sans
文字颜色=$(bgr 0xff 0xff 0xff)
字体大小=20
粗体=1
斜体=0
[文字位置]
允许修改文字位置=0
文字宽度=160
文字高度=40
文字位置(左)=4
文字位置(上)=4
INI

# Amber: the 12-hour clock, with the half-day mark, on a glowing amber box.
skin Amber <<INI
[尺寸]
显示标题栏=0
时钟宽度=160
时钟高度=50
[边框]
边框外部=0
边框内部=0
边框颜色=$(bgr 0x8a 0x4b 0x0e)
[背景]
背景样式=0
颜色1=$(bgr 0xd9 0x73 0x0d)
颜色2=$(bgr 0xff 0xc8 0x57)
水印样式=(None)
过渡方向=2
背景图片=
窗口适应图片=1
[透明]
背景透明=0
透明色=$(bgr 0xff 0x00 0xff)
AlphaBlend=255
[文字]
时间格式=ampm h:nn
文字样式=1
字体=Noto Sans CJK SC
文字颜色=$(bgr 0x4a 0x22 0x00)
字体大小=20
粗体=1
斜体=0
[文字位置]
允许修改文字位置=0
文字宽度=158
文字高度=48
文字位置(左)=0
文字位置(上)=0
INI
