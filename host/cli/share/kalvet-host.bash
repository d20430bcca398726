# bash completion of kalvet-host: its commands, its options (the same list as `kalvet-host --help`;
# a test compares the two) and the values some of them take.
_kalvet_host() {
    local cur prev words cword
    _init_completion -s -n : || return

    case "$prev" in
        --via) COMPREPLY=($(compgen -W "menu button" -- "$cur")); return ;;
        --layout) COMPREPLY=($(compgen -W "single continuous facing" -- "$cur")); return ;;
        --units) COMPREPLY=($(compgen -W "pt in mm cm" -- "$cur")); return ;;
        --box) COMPREPLY=($(compgen -W "media crop bleed trim art" -- "$cur")); return ;;
        --language) COMPREPLY=($(compgen -W "ENU DEU FRA ITA ESP NLD SVE DAN SUO NOR PTB JPN KOR CHS CHT de en" -- "$cur")); return ;;
        -o | --password-file) _filedir; return ;;
        --plugin) _filedir -d; return ;;
        --zoom | --page | --pages | --size | --timeout | --max-memory | --bleed | --tolerance | --password | \
            --host-version | --table) return ;;
    esac
    [[ $cur == --*=* ]] && return

    local options="-o --in-place --dry-run --box-tables --sizes --via --full --break-signatures --layout --zoom
        --page --boxes --box --size --timeout --max-memory --overlay --bleed --tolerance --strict --force --json --all-pages --pages --units --quiet --password --password-file --plugin --language --host-version
        --table --trace --help --version"
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi

    # The command is the first word that is neither an option nor an option's value.
    local i command="" after=0
    for ((i = 1; i < cword; i++)); do
        case "${words[i]}" in
            -o | --via | --layout | --zoom | --page | --pages | --box | --size | --timeout | --max-memory | --units | \
                --bleed | --tolerance | \
                --password | --password-file | --plugin | --language | --host-version | --table) ((i++)) ;;
            -*) ;;
            *) if [[ -z $command ]]; then command=${words[i]}; else ((after++)); fi ;;
        esac
    done
    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "crop boxes check set undo render menus choose about info serve help" -- "$cur"))
    elif [[ $command == crop && $after -eq 0 ]]; then
        COMPREPLY=($(compgen -W "trim bleed" -- "$cur"))
    elif [[ $command == choose && $after -eq 0 ]]; then
        COMPREPLY=($(compgen -W "KALVET:cropToTrimBox KALVET:cropToBleedBox KALVET:showTrimBox KALVET:about" -- "$cur"))
        __ltrim_colon_completions "$cur"
    else
        _filedir pdf
    fi
} && complete -F _kalvet_host kalvet-host
