#!/usr/bin/env python3
"""Draws the title window's cursors (32 x 32, two colours) into resources/.

The drawing tools' cursors are a pencil whose tip is the hot spot, over a picture of
what the tool draws. Each picture is a grid of characters: '#' black, '.' white, anything else transparent; 'X'
is a black hot spot. Run it again after changing a picture."""
import os
import struct

PICTURES = {
    # 7014: the text tool, an I-beam with a small box for the text
    "title_text.cur": """
    ##.##
     .#.
     .#.
     .#.    #########
     .#.    #.......#
     .#.    #.##.##.#
     .X.    #...#...#
     .#.    #...#...#
     .#.    #...#...#
     .#.    #########
     .#.
     .#.
    ##.##
""",
    # 162: a held rectangle being moved, four arrows
    "title_move.cur": """
       #
      #.#
     #...#
    ###.###
  #   #.#   #
 ##   #.#   ##
#.#####.#####.#
#......X......#
#.#####.#####.#
 ##   #.#   ##
  #   #.#   #
    ###.###
     #...#
      #.#
       #
""",
    # 163: inside a rectangle or on a unit's body, a hand over a frame
    "title_inside.cur": """
X#
#.#
#..#
#...#
#....#
#.....#
#......#
#.......#
#........#
#.....#####
#..#..#
#.# #..#
##  #..#
#    #..#
     #..#
      ##
""",
    # 211: on a shape node, a cross through a small square
    "title_node.cur": """
       #
       #
       #
    #######
    #.....#
    #.....#
#####..X..#####
    #.....#
    #.....#
    #######
       #
       #
       #
""",
    # 7018: placing the 96 x 96 template rectangle, a cross with a corner mark
    "title_place.cur": """
       #
       #
       #     ######
       #     #....#
       #     #....#
       #     ######
#######X#######
       #
       #
       #
       #
       #
       #
       #
""",
    # 7019: the roll area, a cross with an up arrow
    "title_roll_area.cur": """
       #        #
       #       #.#
       #      #...#
       #       #.#
       #       #.#
       #       ###
       #
#######X#######
       #
       #
       #
       #
       #
       #
       #
""",
    # 7020: the area of a saved image, a cross with a frame
    "title_save_area.cur": """
       #
       #
       #     #######
       #     #.....#
       #     #.###.#
       #     #.....#
       #     #######
#######X#######
       #
       #
       #
       #
       #
       #
       #
""",
    # 7021: the handwriting pen, a nib writing at its tip
    "title_pen.cur": """
            ##
           #..#
          #...#
         #...#
        #...#
       #...#
      #...#
     #...#
    #...#
   ##..#
   #.##
  #..#
  ###
 ##
X
""",

    # 4098: the line tool, a pencil over a broken line
    "title_line.cur": """
X
##
#.#
 #..#
  #..#
   #..#
    #..#
     #..#
      #..#
       #..#
        #.##
         ##


            #
             #      #
              #    # #
               #  #   #
                ##     #
""",
    # 4099: the arc tool, a pencil over an arc about its centre
    "title_arc.cur": """
X
##
#.#
 #..#
  #..#
   #..#
    #..#
     #..#
      #..#
       #..#
        #.##
         ##


               #####
             ##     ##
            #         #
            #    #    #
""",
    # 4100: the curve tool, a pencil over a curve and its handles
    "title_curve.cur": """
X
##
#.#
 #..#
  #..#
   #..#
    #..#
     #..#
      #..#
       #..#
        #.##
         ##


            ##       ##
            ##  ###  ##
             # #   # #
              #     #
""",
    # 7008: the rectangle tool, a pencil over a rectangle
    "title_rectangle.cur": """
X
##
#.#
 #..#
  #..#
   #..#
    #..#
     #..#
      #..#
       #..#
        #.##
         ##


            ##########
            #        #
            #        #
            #        #
            ##########
""",
    # 7009: the ellipse tool, a pencil over an ellipse
    "title_ellipse.cur": """
X
##
#.#
 #..#
  #..#
   #..#
    #..#
     #..#
      #..#
       #..#
        #.##
         ##


               ####
             ##    ##
            #        #
             ##    ##
               ####
""",
    # 7010: the polygon tool, a pencil over a hexagon
    "title_polygon.cur": """
X
##
#.#
 #..#
  #..#
   #..#
    #..#
     #..#
      #..#
       #..#
        #.##
         ##


              #####
             #     #
            #       #
             #     #
              #####
""",
    # 7011: the star tool, a pencil over a star
    "title_star.cur": """
X
##
#.#
 #..#
  #..#
   #..#
    #..#
     #..#
      #..#
       #..#
        #.##
         ##


                #
                #
            #########
              #   #
             #     #
""",
}


def cursor(picture):
    rows = picture.strip("\n").split("\n")
    size = 32
    xor = [[0] * size for _ in range(size)]
    andm = [[1] * size for _ in range(size)]
    hot = (0, 0)
    for y, row in enumerate(rows[:size]):
        for x, c in enumerate(row[:size]):
            if c in "#X":
                andm[y][x] = 0
            elif c == ".":
                andm[y][x], xor[y][x] = 0, 1
            if c == "X":
                hot = (x, y)

    def plane(bits):
        out = b""
        for row in reversed(bits):  # bottom-up
            value = 0
            for bit in row:
                value = value << 1 | bit
            out += struct.pack(">I", value)
        return out

    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 1, 0, 0, 0, 0, 2, 0)
    image = header + struct.pack("<II", 0, 0xFFFFFF) + plane(xor) + plane(andm)
    entry = struct.pack("<BBBBHHII", size, size, 2, 0, hot[0], hot[1], len(image), 22)
    return struct.pack("<HHH", 0, 2, 1) + entry + image


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
    for name, picture in PICTURES.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(cursor(picture))


if __name__ == "__main__":
    main()
