# Bash completion of termsift-cli: commands, options, format numbers, sort orders, output
# formats, measures and files.

_termsift_cli() {
  local cur prev words cword
  _init_completion || return

  local command=run
  [[ $cword -gt 1 && ${words[1]} == @(count|concordance) ]] && command=${words[1]}

  case $prev in
    --reference-format | --explore-format | --format)
      COMPREPLY=($(compgen -W '0 1 2 3 4 5' -- "$cur"))
      return
      ;;
    --sort)
      if [[ $command == concordance ]]; then
        COMPREPLY=($(compgen -W 'position 1L 2L 3L 1R 2R 3R' -- "$cur"))
      else
        COMPREPLY=($(compgen -W 'count' -- "$cur"))
      fi
      return
      ;;
    --context)
      COMPREPLY=($(compgen -W '20 50 100' -- "$cur"))
      return
      ;;
    --level)
      COMPREPLY=($(compgen -W '90 95 99 99.9' -- "$cur"))
      return
      ;;
    --decimal-separator)
      COMPREPLY=($(compgen -W '. ,' -- "$cur"))
      return
      ;;
    --output-format)
      COMPREPLY=($(compgen -W 'tsv csv xlsx' -- "$cur"))
      return
      ;;
    --correction)
      COMPREPLY=($(compgen -W 'none bonferroni sidak' -- "$cur"))
      return
      ;;
    --measures)
      # A comma-separated list: the names complete after the last comma.
      local chosen=
      [[ $cur == *,* ]] && chosen=${cur%,*},
      COMPREPLY=($(compgen -P "$chosen" -W 'pmw ll p log_ratio pct_diff bic simple_maths range_text
        range_reference dp_text tdk' \
        -- "${cur##*,}"))
      compopt -o nospace 2>/dev/null
      return
      ;;
    --output | --summary | --reference-list | --explore-list | --files-from)
      _filedir
      return
      ;;
  esac

  if [[ $cur == -* ]]; then
    case $command in
      count)
        COMPREPLY=($(compgen -W '--format --encoding --ignore-case --sort --output --files-from --progress
          --quiet --help' -- "$cur"))
        ;;
      concordance)
        COMPREPLY=($(compgen -W '--format --encoding --ignore-case --context --sort --help' -- "$cur"))
        ;;
      *)
        COMPREPLY=($(compgen -W '--reference --explore --reference-list --explore-list
          --reference-format --explore-format --reference-encoding --explore-encoding
          --level --all --contains --ignore-case --batch --output --output-format --summary
          --measures --smoothing --correction --min-freq --top --hide-mr1 --decimal-separator
          --progress --quiet --help --version' -- "$cur"))
        ;;
    esac
    return
  fi

  if ((cword == 1)); then
    COMPREPLY=($(compgen -W 'count concordance' -- "$cur"))
  fi
  _filedir
} && complete -F _termsift_cli termsift-cli
