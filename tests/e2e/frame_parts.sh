# shellcheck shell=bash disable=SC2034  # sourced: its places and colours are for the tests that source it
# Where things are in the game's 421 x 271 frame (WxH+X+Y) and their colours,
# as the generated art draws them, with helpers that count what is there.
readonly Maze=340x271+0+0
readonly Banner=130x22+112+58      # "GAME OVER" over the maze
readonly LivesBox=75x30+346+188    # the spare penguins
readonly ScoreBox=56x18+362+90     # the "poäng" counter
readonly DotOrange='rgb(240,96,15)'
readonly WallBlue='rgb(50,90,180)'
readonly BannerGold='rgb(250,156,44)'
readonly WingViolet='rgb(186,76,232)'  # a butterfly's wings

# Pixels of about one colour in a part of a picture.
count_colour() {
  convert "$1" -crop "$2" +repage -fuzz 12% -fill black +opaque "$3" -fill white -opaque "$3" \
    -format '%[fx:round(mean*w*h)]' info:
}

# Dark figures in the lives box, each penguin's head and body closed into one.
count_penguins() {
  convert "$1" -crop "$LivesBox" +repage -colorspace gray -threshold 25% -negate -morphology Close Disk:3 \
    -define connected-components:area-threshold=40 -define connected-components:verbose=true \
    -connected-components 8 null: | awk 'NR > 1 && $NF == "gray(255)"' | wc -l
}
