# bash completion for zadizavu-cli
# The verbs and options are read from the program's own --help, so they follow new versions.

_zadizavu_cli_help() {
    "${1:-zadizavu-cli}" --help 2>/dev/null
}

_zadizavu_cli() {
    local cur prev words cword
    _init_completion -n = || return

    local program=${words[0]}
    local help
    help=$(_zadizavu_cli_help "$program")

    case $prev in
        --mode)
            COMPREPLY=($(compgen -W 'com cl2000 cl2001 cl11' -- "$cur"))
            return ;;
        --baud)
            COMPREPLY=($(compgen -W '9600 19200 38400 57600 115200' -- "$cur"))
            return ;;
        --port)
            local names=() i
            for i in {1..32}; do names+=("COM$i"); done
            local devices=(/dev/ttyUSB* /dev/ttyACM* /dev/ttyS* /dev/serial/by-id/*)
            local existing=()
            for i in "${devices[@]}"; do [[ -e $i ]] && existing+=("$i"); done
            COMPREPLY=($(compgen -W "${names[*]} ${existing[*]}" -- "$cur"))
            return ;;
        --settings | --transcript | --ports)
            _filedir
            return ;;
        --index | --timeout)
            return ;;
    esac

    if [[ $cur == --simulate=* ]]; then
        COMPREPLY=($(compgen -W '0 1 2 3' -- "${cur#--simulate=}"))
        return
    fi

    # The verb is the first word that is neither an option nor an option's value.
    local verb="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --port | --ports | --mode | --index | --baud | --timeout | --transcript | --settings) ((i++)) ;;
            -*) ;;
            *) verb=${words[i]}; break ;;
        esac
    done

    if [[ $cur == -* ]]; then
        local options
        options=$(grep -oE -- '^ +--[a-z][a-z-]*' <<<"$help" | tr -d ' ' | sort -u)
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi

    if [[ -z $verb ]]; then
        local verbs
        verbs=$(sed -n '/^Verbs:/,/^$/{/^  [a-z]/{s/^  \([a-z][a-z-]*\).*/\1/p}}' <<<"$help")
        COMPREPLY=($(compgen -W "$verbs" -- "$cur"))
        return
    fi

    case $verb in
        save | load | diff) _filedir cam ;;
        store-settings | load-settings)
            # the flash areas: 0 factory, 1..3 user areas
            [[ $prev == --area ]] && COMPREPLY=($(compgen -W '0 1 2 3' -- "$cur")) ;;
        info | user-id) ;;
        lut)
            # lut read|write R|G|B FILE
            case $((cword - i)) in
                1) COMPREPLY=($(compgen -W 'read write' -- "$cur")) ;;
                2) COMPREPLY=($(compgen -W 'R G B' -- "$cur")) ;;
                *) _filedir ;;
            esac ;;
        help)
            local verbs
            verbs=$(sed -n '/^Verbs:/,/^$/{/^  [a-z]/{s/^  \([a-z][a-z-]*\).*/\1/p}}' <<<"$help")
            COMPREPLY=($(compgen -W "$verbs" -- "$cur")) ;;
        *) _filedir ;;
    esac
} &&
    complete -F _zadizavu_cli zadizavu-cli
