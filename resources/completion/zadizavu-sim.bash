# bash completion for zadizavu-sim

_zadizavu_sim() {
    local cur prev words cword
    _init_completion || return

    case $prev in
        --model)
            COMPREPLY=($(compgen -W '0 1 2 3 QR-880X-SLK QR-240X-HSLK QR-460X-HSLK QRIR-240X-HSLK-1' -- "$cur"))
            return ;;
        --baud-pace)
            COMPREPLY=($(compgen -W '9600 19200 38400 57600 115200' -- "$cur"))
            return ;;
        --link | --transcript | --state)
            _filedir
            return ;;
        --fault)
            COMPREPLY=($(compgen -W 'silence: delay: error: wrong: garbage: overflow: late: disconnect:' -- "$cur"))
            compopt -o nospace
            return ;;
        --unlock-number)
            return ;;
    esac

    local options
    options=$("${words[0]}" --help 2>/dev/null | grep -oE -- '^ +--[a-z][a-z-]*' | tr -d ' ' | sort -u)
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
} &&
    complete -F _zadizavu_sim zadizavu-sim
