#!/usr/bin/env bash
# Drives the bash completion of zadizavu-cli and zadizavu-sim as bash does on Tab, against the
# built programs. Usage: check.sh SOURCE_DIR CLI_DIR SIM_DIR
set -uo pipefail
src=$1
export PATH="$(cd "$2" && pwd):$(cd "$3" && pwd):$PATH"
source /usr/share/bash-completion/bash_completion
source "$src/resources/completion/zadizavu-cli.bash"
source "$src/resources/completion/zadizavu-sim.bash"
cd "$(mktemp -d)" && touch line3.cam notes.txt
failures=0
# expect FUNCTION "COMMAND LINE" WORD... : every WORD is offered, and nothing else when -x leads.
expect() {
    local exact=0
    [[ $1 == -x ]] && { exact=1; shift; }
    local fn=$1 line=$2; shift 2
    COMP_LINE=$line COMP_POINT=${#line}
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    "$fn" 2>/dev/null
    local got=" ${COMPREPLY[*]} " w
    for w in "$@"; do
        [[ $got == *" $w "* ]] || { echo "FAIL [$line]: '$w' not offered; got:$got"; ((failures++)); }
    done
    if ((exact)) && ((${#COMPREPLY[@]} != $#)); then
        echo "FAIL [$line]: expected exactly '$*'; got:$got"; ((failures++))
    fi
}
expect _zadizavu_cli "zadizavu-cli " identify get set read-all save load
expect -x _zadizavu_cli "zadizavu-cli re" read-all
expect -x _zadizavu_cli "zadizavu-cli --mode " com cl2000 cl2001 cl11 net
expect _zadizavu_cli "zadizavu-cli --port COM3" COM3 COM32
expect -x _zadizavu_cli "zadizavu-cli --ba" --baud
expect _zadizavu_cli "zadizavu-cli --baud " 9600 115200
expect _zadizavu_cli "zadizavu-cli --port COM3 " identify
expect -x _zadizavu_cli "zadizavu-cli --port COM3 save " line3.cam
expect -x _zadizavu_cli "zadizavu-cli load " line3.cam
expect -x _zadizavu_cli "zadizavu-cli lut " read write
expect _zadizavu_cli "zadizavu-cli " info user-id store-settings load-settings
expect -x _zadizavu_cli "zadizavu-cli store-settings --area " 0 1 2 3
expect -x _zadizavu_cli "zadizavu-cli info "
expect -x _zadizavu_cli "zadizavu-cli --simulate lut write " R G B
expect -x _zadizavu_cli "zadizavu-cli lut write G " line3.cam notes.txt
expect _zadizavu_sim "zadizavu-sim --" --model --fault --link --baud-pace
expect -x _zadizavu_sim "zadizavu-sim --fault d" delay: disconnect:
expect _zadizavu_sim "zadizavu-sim --model " 0 1 2 3
if ((failures)); then
    exit 1
fi
echo "completion: all cases passed"
